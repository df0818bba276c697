// The exit screen's window: one picture over the desktop until a mouse button is pressed on it.
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

class Tinfo : public TForm {
public:
    explicit Tinfo(TComponent* AOwner);

    TImage* Image1;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void Image1Click(TObject* Sender);
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
};

extern Tinfo* info;

// The program's main block; returns the exit code.
int SplashMain();
