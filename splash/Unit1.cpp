/*
 * Builds the exit screen's borderless, stay-on-top form in code, with one picture filling it, and
 * runs it as the whole program. The constructor sets the layout and wires the events; FormCreate
 * then loads the bitmap, sizes the form to it and centres it on the screen. A click or a press on
 * the picture closes the form through the global info, which SplashMain's CreateForm fills.
 */
#include "splash/Unit1.h"

// Filled by CreateForm; both picture handlers close the form through it.
Tinfo* info = nullptr;

Tinfo::Tinfo(TComponent* AOwner) : TForm(AOwner) {
    Name = "info";
    SetCaption("info");
    SetBorderStyle(bsNone);
    SetClientWidth(1024);
    SetClientHeight(768);
    SetColor(clBtnFace);
    Font()->Name = "Tahoma";
    Font()->Height = -11;
    Font()->Color = clWindowText;
    Font()->Charset = DEFAULT_CHARSET;
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };

    Image1 = new TImage(this);
    Image1->Name = "Image1";
    Image1->SetParent(this);
    Image1->SetBounds(0, 0, 1024, 768);
    Image1->OnClick = [this](TObject* Sender) { Image1Click(Sender); };
    Image1->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                 int Y) { Image1MouseDown(Sender, Button, Shift, X, Y); };
}

void Tinfo::FormCreate(TObject* Sender) {
    (void)Sender;
    // The path is relative to the working directory. The form takes the picture's size and is
    // centred: a 1024x768 bitmap on a 1920x1080 screen lands at left 448, top 156.
    Image1->Picture()->LoadFromFile("data\\scr\\splash.bmp");
    SetWidth(Image1->Width());
    SetHeight(Image1->Height());
    SetLeft(Screen->Width() / 2 - Width() / 2);
    SetTop(Screen->Height() / 2 - Height() / 2);
}

void Tinfo::FormDestroy(TObject* Sender) {
    (void)Sender;
}

void Tinfo::Image1Click(TObject* Sender) {
    (void)Sender;
    info->Close();
}

void Tinfo::Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    (void)Sender;
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    info->Close();
}

int SplashMain() {
    Application->Initialize();
    Application->Title = "info screen";
    Application->CreateForm(info);
    Application->Run();
    return 0;
}
