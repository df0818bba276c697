/*
 * Drives forms through the fixture's backend and checks the layout, window settings, placement and
 * painting that come out of it. The alignment test builds nested aligned controls with Aligned and
 * compares their bounds after each resize. The settings and placement tests read the window
 * description and position that the backend records. The painting tests show the form, run the
 * message loop and read pixels of the last presented frame through FramePixel. Each FormTest case
 * gets a fresh form with no owner.
 */
#include "VclFixture.h"

#include "platform/rtl/Cp1250.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

// A control that fills more than its own area: the canvas must clip it.
class TFiller : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    // Paint fills a rectangle far larger than the control on purpose, so any red outside the
    // control's own bounds would mean the canvas did not clip it.
    void Paint(TCanvas& canvas) override {
        canvas.Brush()->Color = fill;
        canvas.FillRect(Rect(-50, -50, 500, 500));
    }
    // Read on every Paint, so a change shows only after Invalidate and a run of the message loop.
    TColor fill = clRed;
};

// Only the size along the aligned edge counts: height for alTop and alBottom, width for alRight;
// alClient overrides both.
TControl* Aligned(TWinControl* parent, TAlign align, int width, int height) {
    auto* control = new TCustomControl(parent);
    control->SetParent(parent);
    control->SetBounds(0, 0, width, height);
    control->SetAlign(align);
    return control;
}

} // namespace

class FormTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
    }
    void TearDown() override {
        // The form is freed before the base teardown, while the backend that holds its window
        // still exists.
        form->Free();
        VclTest::TearDown();
    }
    TForm* form = nullptr;
};

TEST_F(FormTest, AlignedChildrenShareTheClientAreaAndFollowResizes) {
    form->SetClientWidth(630);
    form->SetClientHeight(370);
    TControl* top = Aligned(form, alTop, 10, 73);
    TControl* bottom = Aligned(form, alBottom, 10, 72);
    TControl* client = Aligned(form, alClient, 10, 10);
    // Aligned returns a TControl*, so the bottom band is cast back to a window control so that it
    // can parent two controls of its own.
    auto* bottomPanel = dynamic_cast<TWinControl*>(bottom);
    TControl* right = Aligned(bottomPanel, alRight, 251, 10);
    TControl* rest = Aligned(bottomPanel, alClient, 10, 10);

    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 630, 73));
    // With a client area of 630x370, the bottom band of height 72 starts at 370 - 72 = 298, and
    // the client control fills the rows from 73 to 298.
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 298, 630, 370));
    EXPECT_EQ(client->BoundsRect(), Rect(0, 73, 630, 298));
    // Inside the 630-wide bottom band, the right control of width 251 starts at 630 - 251 = 379,
    // and rest takes the columns from 0 to 379.
    EXPECT_EQ(right->BoundsRect(), Rect(379, 0, 630, 72));
    EXPECT_EQ(rest->BoundsRect(), Rect(0, 0, 379, 72));

    form->SetClientHeight(146);
    form->SetClientWidth(451);
    client->Hide();
    // The bands re-align on each resize: 146 - 72 = 74 and 451 - 251 = 200.
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 74, 451, 146));
    EXPECT_EQ(right->BoundsRect(), Rect(200, 0, 451, 72));

    client->Show();
    form->SetClientHeight(400);
    // Once it is shown again, the client control fills the rows from 73 to 400 - 72 = 328.
    EXPECT_EQ(client->BoundsRect(), Rect(0, 73, 451, 328));
    int width = 0, height = 0;
    // Checks that the resize reached the backend's window, and not only the form's own fields.
    ASSERT_TRUE(backend.GetClientSize(form->Handle(), width, height));
    EXPECT_EQ(width, 451);
    EXPECT_EQ(height, 400);
}

TEST_F(FormTest, SettingsReachTheWindow) {
    form->SetClientWidth(1024);
    form->SetClientHeight(768);
    form->SetCaption(std::string("Wystąpił błąd"_cp));
    form->SetBorderStyle(bsNone);
    form->SetFormStyle(fsStayOnTop);
    form->SetCursor(crNone);
    const platform::WindowDesc* desc = backend.Describe(form->Handle());
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->title, "Wystąpił błąd");
    EXPECT_TRUE(desc->borderless);
    EXPECT_TRUE(desc->topMost);
    EXPECT_TRUE(desc->hideCursor);
    EXPECT_FALSE(desc->resizable);
    form->SetBorderStyle(bsSizeable);
    // Switching back to a sizeable border turns both flags that bsNone set.
    EXPECT_TRUE(backend.Describe(form->Handle())->resizable);
    EXPECT_FALSE(backend.Describe(form->Handle())->borderless);
    form->SetFullScreen(true);
    EXPECT_TRUE(backend.Describe(form->Handle())->fullScreen);
    form->SetFullScreen(false);
    // A device that puts the window in full screen is not undone by later form settings.
    backend.SetFullScreen(form->Handle(), true);
    EXPECT_TRUE(form->FullScreen());
    form->SetCursor(crDefault);
    // Changing the cursor must not touch the full-screen state set by the backend, yet hideCursor
    // still follows crDefault.
    EXPECT_TRUE(backend.Describe(form->Handle())->fullScreen);
    EXPECT_FALSE(backend.Describe(form->Handle())->hideCursor);
}

TEST_F(FormTest, CentringPositionsPlaceTheFormWhenShownAndAgainWhenSet) {
    struct Case {
        int desktopWidth, desktopHeight;
        TPosition position;
        int left, top;
    };
    // The forms are 1024x768. On a 1600x1200 desktop the form sits at ((1600-1024)/2,
    // (1200-768)/2) = (288, 216). On 800x600 the offset would be negative and is expected to be 0.
    // poDesigned keeps the bounds 7, 9.
    const Case cases[] = {{1024, 768, poDesktopCenter, 0, 0},
                          {1600, 1200, poDesktopCenter, 288, 216},
                          {800, 600, poDesktopCenter, 0, 0},
                          {1280, 1024, poScreenCenter, 128, 128},
                          {1024, 768, poDesigned, 7, 9}};
    for (const Case& c : cases) {
        backend.SetDesktop({c.desktopWidth, c.desktopHeight, 60, "test"});
        auto* f = new TForm(nullptr);
        f->SetBounds(7, 9, 1024, 768);
        f->SetPosition(c.position);
        f->Show();
        int x = -1, y = -1;
        ASSERT_TRUE(backend.GetPosition(f->Handle(), x, y));
        EXPECT_EQ(x, c.left) << c.desktopWidth;
        EXPECT_EQ(y, c.top) << c.desktopWidth;
        f->Free();
    }
    // A shown form re-centres when its position is set again at a new size.
    backend.SetDesktop({1024, 768, 60, "test"});
    form->SetClientWidth(451);
    form->SetClientHeight(146);
    form->SetPosition(poScreenCenter);
    form->Show();
    // (1024 - 451) / 2 = 286.5 truncates to 286, which also shows that the outer width equals the
    // client width here.
    EXPECT_EQ(form->Left(), 286);
    form->SetClientWidth(630);
    form->SetClientHeight(370);
    form->SetPosition(poScreenCenter);
    // Setting the position again re-centres at the new size: (1024-630)/2 = 197 and (768-370)/2 =
    // 199.
    EXPECT_EQ(form->Left(), 197);
    EXPECT_EQ(form->Top(), 199);
}

TEST_F(FormTest, PaintingFillsTheFormColourAndClipsEachControlToItself) {
    form->SetClientWidth(40);
    form->SetClientHeight(30);
    form->SetColor(clBtnFace);
    auto* panel = new TCustomControl(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 20, 15);
    auto* filler = new TFiller(form);
    filler->SetParent(panel);
    filler->SetBounds(5, 5, 100, 100); // reaches beyond the panel
    form->Show();
    Application->ProcessMessages();

    const uint32_t face = ColorToARGB(clBtnFace);
    const uint32_t red = ColorToARGB(clRed);
    EXPECT_EQ(FramePixel(form, 0, 0), face);
    EXPECT_EQ(FramePixel(form, 14, 14), face);
    // The filler starts at panel 10,10 plus 5,5, so at 15,15. It is clipped to the panel's last
    // column 29 and last row 24, so 30,24 and 29,25 stay face.
    EXPECT_EQ(FramePixel(form, 15, 15), red);
    EXPECT_EQ(FramePixel(form, 29, 24), red);
    EXPECT_EQ(FramePixel(form, 30, 24), face);
    EXPECT_EQ(FramePixel(form, 29, 25), face);

    // Nothing new is presented until something is invalid.
    const uint64_t presents = backend.PresentCount();
    Application->ProcessMessages();
    EXPECT_EQ(backend.PresentCount(), presents);
    filler->fill = clBlue;
    filler->Invalidate();
    Application->ProcessMessages();
    // A single Invalidate leads to exactly one new present.
    EXPECT_EQ(backend.PresentCount(), presents + 1);
    EXPECT_EQ(FramePixel(form, 15, 15), ColorToARGB(clBlue));
}

TEST_F(FormTest, ImageDrawsItsPictureAtItsOwnSizeCentredStretchedOrTransparent) {
    form->SetClientWidth(8);
    form->SetClientHeight(6);
    form->SetColor(clWhite);
    auto* image = new TImage(form);
    image->SetParent(form);
    image->SetBounds(0, 0, 8, 6);
    TBitmap* bitmap = image->Picture()->Bitmap();
    bitmap->SetSize(2, 2);
    bitmap->Canvas()->SetPixel(0, 0, clRed);
    bitmap->Canvas()->SetPixel(1, 0, clLime);
    bitmap->Canvas()->SetPixel(0, 1, clFuchsia); // bottom-left: the transparent colour
    bitmap->Canvas()->SetPixel(1, 1, clBlue);
    form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(FramePixel(form, 0, 0), ColorToARGB(clRed));
    EXPECT_EQ(FramePixel(form, 1, 1), ColorToARGB(clBlue));
    // At first the 2x2 bitmap is drawn unscaled at the top-left corner, and the rest of the image
    // shows the white form.
    EXPECT_EQ(FramePixel(form, 2, 0), ColorToARGB(clWhite));

    image->Center = true;
    image->Transparent = true;
    image->Invalidate();
    Application->ProcessMessages();
    // Centred, the bitmap's offset is ((8-2)/2, (6-2)/2) = (3, 2), so its fuchsia pixel lands on
    // 3,3 and shows the white behind it.
    EXPECT_EQ(FramePixel(form, 3, 2), ColorToARGB(clRed));
    EXPECT_EQ(FramePixel(form, 3, 3), ColorToARGB(clWhite));
    EXPECT_EQ(FramePixel(form, 4, 3), ColorToARGB(clBlue));
    EXPECT_EQ(FramePixel(form, 0, 0), ColorToARGB(clWhite));

    image->Stretch = true;
    image->Invalidate();
    Application->ProcessMessages();
    // Stretched to 8x6, each source pixel covers 4x3, so 3,2 stays red and 7,5 falls in the blue
    // quarter.
    EXPECT_EQ(FramePixel(form, 3, 2), ColorToARGB(clRed));
    EXPECT_EQ(FramePixel(form, 7, 5), ColorToARGB(clBlue));
}
