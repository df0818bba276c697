/*
 * Shows the text in an OK message box titled with the application title.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/Forms.h"

void ShowMessage(const std::string& text) {
    Application->MessageBox(text, Application->Title, MB_OK);
}
