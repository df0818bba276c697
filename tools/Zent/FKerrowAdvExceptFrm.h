// The crash report window: a small box with the error picture, the message and two buttons,
// which opens into four pages of details. The unit also holds the file routines the details
// and the watcher's module list use.
#pragma once

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Notebook.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/FileSearch.h"

#include <exception>
#include <string>

class TKerrowAdvExceptFrm : public TForm {
public:
    explicit TKerrowAdvExceptFrm(TComponent* AOwner);
    const char* ClassName() const override { return "TKerrowAdvExceptFrm"; }

    TPanel* Panel1;
    TLabel* Label1;
    TImage* Image1;
    TPanel* Panel2;
    TPanel* Panel3;
    TPanel* Panel4;
    TCheckBox* CheckBox4;
    TCheckBox* CheckBox5;
    TCheckBox* CheckBox6;
    TButton* Button1;
    TButton* Button2;
    TLabel* Label2;
    TPanel* Panel5;
    TTabControl* TabControl1;
    TNotebook* Notebook1;
    TStringGrid* GeneralGrid;
    TStringGrid* CallGrid;
    TImageList* ImageList1;
    TStringGrid* ModulesGrid;
    TRichEdit* RichEdit1;

    std::string FileName;
    std::string FileDir;
    uint32_t FileSize = 0;
    std::string FileVersion;
    std::string FileDate;
    std::string FileDescription;
    std::string ProductName;
    const std::exception* ExceptionObject = nullptr;

    // Shows the compact box and returns once the window is hidden.
    void ShowExceptionInfo(const std::exception& E);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void TabControl1Change(TObject* Sender);

    void FillDetails();
    void ReadProgramFileInfo(const std::string& AFileName);
    void GeneralGridDrawCell(TObject* Sender, int ACol, int ARow, TRect ARect,
                             TGridDrawState State);
    void CallGridMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void CallGridMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);

private:
    TStringGrid* MakeGrid(TWinControl* page, int colCount, int defaultColWidth);
};

// The first entry matching FileName, with any attributes; an empty record when there is none.
void GetFileSearchRec(const std::string& FileName, TSearchRec& SearchRec);
// A file time (ticks of 100 ns since 1601) as a date-time value, with no change of time zone.
TDateTime FileTimeToDateTime(FILETIME FileTime);
// The error picture: a white cross on a red disc over magenta, 52 x 52.
void DrawErrorPicture(TBitmap& bitmap);
