// The Android-mode window's link operations, bound to the buttons of the
// contact box, the chooser and the main windows.
#include "shell/OmbrixAppDelegate.h"

#include "core/Ombrix_Links.h"

void OmbrixAppDelegate::Open_QOVA_Site() { Open_Link(QString::fromLatin1(Ombrix_Links::Maker_Site)); }
void OmbrixAppDelegate::Open_Kestrune_Site() { Open_Link(QString::fromLatin1(Ombrix_Links::Brand_Site)); }
// Four website slots share two pages: 1 and 3 go to the maker's site, 2 and 4 to the brand's.
// Changing either method above therefore changes two slots at once.
void OmbrixAppDelegate::Open_Website_1() { Open_QOVA_Site(); }
void OmbrixAppDelegate::Open_Website_2() { Open_Kestrune_Site(); }
void OmbrixAppDelegate::Open_Website_3() { Open_QOVA_Site(); }
void OmbrixAppDelegate::Open_Website_4() { Open_Kestrune_Site(); }
void OmbrixAppDelegate::Open_Video_Help() { Open_Link(QString::fromLatin1(Ombrix_Links::How_To_Connect_Page)); }
void OmbrixAppDelegate::Open_Support_Mail() { Open_Support_Mail_Program(); }
void OmbrixAppDelegate::Copy_Email() { Copy_To_Clipboard_And_Tell(QString::fromLatin1(Ombrix_Links::Support_Address)); }
// Copies the same address that Open_Kestrune_Site opens, so the two change together with
// Brand_Site.
void OmbrixAppDelegate::Copy_URL() { Copy_To_Clipboard_And_Tell(QString::fromLatin1(Ombrix_Links::Brand_Site)); }
