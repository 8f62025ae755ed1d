/*
 * Answers a dialog look's font with that of its dialog.
 */
#include "app/gui/control_looks.h"

#include "app/gui/dialog.h"

CFont* CDialogLook::GetFont() {
    return m_Dialog.GetFont();
}
