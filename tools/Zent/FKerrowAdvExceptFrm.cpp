/*
 * Builds and runs the crash report window in code. The constructor lays out three areas: a top
 * panel with the drawn error picture and the message, a bottom panel with disabled options and two
 * buttons, and a hidden details panel whose tab strip switches four notebook pages.
 * ShowExceptionInfo shrinks the window to its compact box, shows it and pumps messages until the
 * window is hidden. OK hides the window, and the details button enlarges it, fills the details and
 * reveals the pages. All three grids share one cell painter and one pair of wheel handlers.
 */
#include "tools/Zent/FKerrowAdvExceptFrm.h"

#include "platform/rtl/Cp1250.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace {

constexpr TColor kGridFixedColor = 0xCCFFCC;
// 100-ns ticks in one day: 10,000,000 per second times 86,400.
constexpr int64_t kTicksPerDay = 864000000000LL;
constexpr double kDaysFrom1601To1899 = 109205.0;

} // namespace

void DrawErrorPicture(TBitmap& bitmap) {
    constexpr int kSize = 52;
    bitmap.SetSize(kSize, kSize);
    const uint32_t magenta = 0xFFFF00FF, red = 0xFFD00000, dark = 0xFF800000, white = 0xFFFFFFFF;
    // c = 25.5 puts the centre between the middle pixels. The disc of radius 24.5 then spans
    // pixels 1 to 50, and every corner stays outside it (at (0,0), r2 = 1300.5 against 600.25), so
    // the corners keep the magenta background.
    const double c = (kSize - 1) / 2.0;
    for (int y = 0; y < kSize; ++y) {
        uint32_t* line = bitmap.ScanLine(y);
        for (int x = 0; x < kSize; ++x) {
            const double dx = x - c, dy = y - c;
            const double r2 = dx * dx + dy * dy;
            uint32_t p = magenta;
            if (r2 <= 24.5 * 24.5) {
                // Points between radius 23 and 24.5 form a dark rim about one and a half pixels
                // wide; the rest of the disc is red.
                p = r2 >= 23.0 * 23.0 ? dark : red;
                // The cross: two bars of half-width 3 along the diagonals.
                const double d1 = std::abs(dx - dy) / 1.41421356;
                const double d2 = std::abs(dx + dy) / 1.41421356;
                // d1 and d2 are the distances from the two diagonals, so the 3.2 limit makes bars
                // about six pixels wide. The 12-pixel box ends the arms near radius 17, well
                // inside the rim.
                if ((d1 <= 3.2 || d2 <= 3.2) && std::abs(dx) <= 12 && std::abs(dy) <= 12) {
                    p = white;
                }
            }
            line[x] = p;
        }
    }
}

void GetFileSearchRec(const std::string& FileName, TSearchRec& SearchRec) {
    // The record is cleared first, and again after a failed FindFirst, so a failure always returns
    // an empty record. On success FindClose releases the search while the filled record stays.
    SearchRec = TSearchRec{};
    if (FindFirst(FileName, faAnyFile, SearchRec) == 0) {
        FindClose(SearchRec);
    } else {
        SearchRec = TSearchRec{};
    }
}

TDateTime FileTimeToDateTime(FILETIME FileTime) {
    // The two halves make one 64-bit tick count. Dividing by ticks per day gives days since 1601,
    // and subtracting 109205 moves the origin to the date-time zero, so 109206.5 days of ticks
    // give 1.5.
    const auto ticks = static_cast<int64_t>((static_cast<uint64_t>(FileTime.dwHighDateTime) << 32) |
                                            FileTime.dwLowDateTime);
    return static_cast<double>(ticks) / static_cast<double>(kTicksPerDay) - kDaysFrom1601To1899;
}

TStringGrid* TKerrowAdvExceptFrm::MakeGrid(TWinControl* page, int colCount, int defaultColWidth) {
    // The form owns each grid, so the grids are freed with it; the notebook page is only the
    // parent. The grid starts with one fixed header row and one data row.
    auto* grid = new TStringGrid(this);
    grid->SetParent(page);
    grid->SetAlign(alClient);
    grid->SetColCount(colCount);
    grid->SetDefaultColWidth(defaultColWidth);
    grid->SetRowCount(2);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->DefaultRowHeight = 16;
    // With default drawing off the grid paints nothing itself. GeneralGridDrawCell draws every
    // cell of all three grids made here, not only the General one.
    grid->DefaultDrawing = false;
    grid->SetColor(clWhite);
    grid->FixedColor = kGridFixedColor;
    grid->Font()->Name = "Courier New";
    grid->Font()->Height = -11;
    grid->Options = goFixedVertLine | goFixedHorzLine | goHorzLine | goRangeSelect | goColSizing |
                    goThumbTracking;
    grid->OnDrawCell = [this](TObject* s, int c, int r, TRect rc, TGridDrawState st) {
        GeneralGridDrawCell(s, c, r, rc, st);
    };
    // The wheel handlers named for the call grid are attached to every grid this makes.
    grid->OnMouseWheelDown = [this](TObject* s, TShiftState sh, TPoint p, bool& h) {
        CallGridMouseWheelDown(s, sh, p, h);
    };
    grid->OnMouseWheelUp = [this](TObject* s, TShiftState sh, TPoint p, bool& h) {
        CallGridMouseWheelUp(s, sh, p, h);
    };
    return grid;
}

TKerrowAdvExceptFrm::TKerrowAdvExceptFrm(TComponent* AOwner) : TForm(AOwner) {
    Name = "KerrowAdvExceptFrm";
    SetCaption(std::string("Wystąpił błąd"_cp));
    BorderIcons = 0;
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    Font()->Name = "Tahoma";
    Font()->Height = -11;
    Font()->Charset = DEFAULT_CHARSET;
    // The starting size equals the expanded size Button2Click sets; ShowExceptionInfo shrinks it
    // before showing.
    SetBounds(0, 0, 630, 370);

    Panel1 = new TPanel(this);
    Panel1->SetParent(this);
    Panel1->SetHeight(73);
    Panel1->SetAlign(alTop);
    Panel1->BevelOuter = bvNone;

    Label1 = new TLabel(this);
    Image1 = new TImage(this);
    Image1->SetParent(Panel1);
    Image1->SetBounds(0, 0, 72, 73);
    Image1->SetAlign(alLeft);
    Image1->Center = true;
    Image1->Transparent = true;
    // The picture is drawn into the image's own bitmap. With Transparent set, its corner colour
    // (magenta here) is treated as see-through.
    DrawErrorPicture(*Image1->Picture()->Bitmap());
    Image1->Picture()->Bitmap()->Transparent = true;

    Label1->SetParent(Panel1);
    Label1->SetAlign(alClient);
    Label1->Alignment = taCenter;
    Label1->Layout = tlCenter;
    Label1->WordWrap = true;
    Label1->ShowAccelChar = false;

    Panel2 = new TPanel(this);
    Panel2->SetParent(this);
    Panel2->SetHeight(72);
    Panel2->SetAlign(alBottom);
    Panel2->BevelOuter = bvNone;

    Panel3 = new TPanel(this);
    Panel3->SetParent(Panel2);
    Panel3->SetWidth(251);
    Panel3->SetAlign(alRight);
    Panel3->BevelKind = bkFlat;
    Panel3->BevelOuter = bvNone;

    Panel4 = new TPanel(this);
    Panel4->SetParent(Panel2);
    Panel4->SetAlign(alClient);
    Panel4->BevelKind = bkFlat;
    Panel4->BevelOuter = bvNone;

    // The options are made disabled, so they can be seen but not changed. Only the third starts
    // checked, and it sits 8 pixels further right, under the second.
    const auto makeCheckBox = [this](int left, int top, std::string_view caption, bool checked) {
        auto* box = new TCheckBox(this);
        box->SetParent(Panel4);
        box->SetBounds(left, top, 177, 17);
        box->SetCaption(std::string(caption));
        box->SetChecked(checked);
        box->SetEnabled(false);
        return box;
    };
    CheckBox4 = makeCheckBox(10, 10, "Kopiuj szczegóły do schowka"_cp, false);
    CheckBox5 = makeCheckBox(10, 26, "Wyślij błąd przez Internet"_cp, false);
    CheckBox6 = makeCheckBox(18, 42, "Wykonaj zrzut ekranu"_cp, true);

    Button1 = new TButton(this);
    Button1->SetParent(Panel3);
    Button1->SetBounds(16, 8, 91, 25);
    Button1->SetCaption("OK");
    Button1->Default = true;
    // Default lets Enter press OK. Button1Click hides the window, which ends the message loop in
    // ShowExceptionInfo.
    Button1->ModalResult = mrOk;
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };

    Button2 = new TButton(this);
    Button2->SetParent(Panel3);
    Button2->SetBounds(136, 8, 99, 25);
    Button2->SetCaption(std::string("Szczegóły >>"_cp));
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };

    Label2 = new TLabel(this);
    Label2->SetParent(Panel3);
    Label2->SetBounds(8, 48, 233, 13);
    Label2->SetCaption(std::string("Idź do strony pomocy technicznej"_cp));
    Label2->Alignment = taCenter;
    Label2->Font()->Name = "Tahoma";
    Label2->Font()->Height = -11;
    Label2->Font()->Style = fsBold | fsUnderline;
    Label2->Font()->Color = clNavy;
    Label2->SetCursor(crHandPoint);

    Panel5 = new TPanel(this);
    Panel5->SetParent(this);
    Panel5->SetAlign(alClient);
    Panel5->BevelOuter = bvLowered;
    // The details panel fills the space between the top and bottom panels once Button2Click shows
    // it.
    Panel5->SetVisible(false);

    TabControl1 = new TTabControl(this);
    TabControl1->SetParent(Panel5);
    TabControl1->SetHeight(22);
    TabControl1->SetAlign(alTop);
    // The tab order must match the notebook page names below and the table in TabControl1Change,
    // which maps a tab index to a page name.
    TabControl1->Tabs = {std::string("Ogólne"_cp), std::string("Stos wywołania"_cp),
                         std::string("Moduły"_cp), std::string("Dodatkowe informacje"_cp)};
    TabControl1->HotTrack = true;
    TabControl1->SetTabIndex(0);
    TabControl1->OnChange = [this](TObject* s) { TabControl1Change(s); };

    Notebook1 = new TNotebook(this);
    Notebook1->SetParent(Panel5);
    Notebook1->SetAlign(alClient);
    Notebook1->SetPages({"General", "CallStack", "Modules", "Additional"});

    GeneralGrid = MakeGrid(Notebook1->Page(0), 2, 300);
    CallGrid = MakeGrid(Notebook1->Page(1), 6, 100);

    ImageList1 = new TImageList(this);
    ImageList1->DrawingStyle = dsTransparent;
    // ShareImages keeps the list from destroying the handle given below, which is the system's
    // small-icon list and not the form's to free.
    ImageList1->ShareImages = true;

    ModulesGrid = MakeGrid(Notebook1->Page(2), 7, 85);

    RichEdit1 = new TRichEdit(this);
    RichEdit1->SetParent(Notebook1->Page(3));
    RichEdit1->SetAlign(alClient);
    RichEdit1->ReadOnly = true;
    RichEdit1->ScrollBars = ssBoth;
    RichEdit1->WordWrap = false;

    SetActiveControl(Button1);

    SHFILEINFOA info{};
    // With SHGFI_SYSICONINDEX the call returns the system image list handle rather than a success
    // value; the empty path serves only to obtain that handle.
    ImageList1->Handle = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

void TKerrowAdvExceptFrm::ShowExceptionInfo(const std::exception& E) {
    // Only the address is kept, so E must stay alive for as long as ExceptionObject may be read.
    ExceptionObject = &E;
    Label1->SetCaption(E.what());
    Panel5->SetVisible(false);
    // Each call restores the compact box and re-enables the details button, so a window reused for
    // a later error starts small again.
    SetClientHeight(146);
    SetClientWidth(451);
    SetBorderStyle(bsSingle);
    Button2->SetEnabled(true);
    if (!Visible()) {
        Show();
    }
    if (Handle() == nullptr) {
        // A window the backend could not make can never be answered: the report ends at once.
        Hide();
        return;
    }
    // The loop handles messages at least once, so the window can paint. It then keeps pumping
    // until a hide, such as from OK, clears Visible, and the caller stays blocked until then.
    do {
        Application->ProcessMessages();
    } while (Visible());
}

void TKerrowAdvExceptFrm::Button1Click(TObject*) {
    Hide();
}

void TKerrowAdvExceptFrm::Button2Click(TObject*) {
    // Disabling the button makes expanding one-way until ShowExceptionInfo enables it again.
    Button2->SetEnabled(false);
    SetClientHeight(370);
    SetClientWidth(630);
    SetBorderStyle(bsSizeable);
    SetPosition(poScreenCenter);
    // Details are filled before the panel appears, and the page and the tab are both reset to the
    // first so they agree.
    FillDetails();
    Notebook1->SetActivePage("General");
    TabControl1->SetTabIndex(0);
    Panel5->SetVisible(true);
}

void TKerrowAdvExceptFrm::TabControl1Change(TObject*) {
    static const char* const kPages[] = {"General", "CallStack", "Modules", "Additional"};
    const int index = TabControl1->TabIndex();
    // Indexes outside 0 to 3, such as -1 when no tab is selected, leave the page unchanged.
    if (index >= 0 && index <= 3) {
        Notebook1->SetActivePage(kPages[index]);
    }
}
