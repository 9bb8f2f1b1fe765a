#pragma once
// Every web and mail address the application opens, in one place.
#include <QString>

namespace Ombrix_Links {

inline constexpr const char *Maker_Site = "https://www.qova-software.example/";
inline constexpr const char *Brand_Site = "https://www.kestrune.example/";
inline constexpr const char *How_To_Connect_Page = "https://www.kestrune.example/help/how-to-connect-usb-modem";
inline constexpr const char *Comments_Page = "https://www.qova-software.example/comments";
// The one support address: the main windows, the chooser, the contact box
// and every support mail use it.
inline constexpr const char *Support_Address = "support@qova-software.example";
inline constexpr const char *USB_Debugging_Help_Page = "https://www.kestrune.example/help/enable-usb-debugging";
inline constexpr const char *Adb_Drivers_Help_Page = "https://www.kestrune.example/help/install-adb-drivers";

} // namespace Ombrix_Links

// The "mailto:" address of a new support mail: subject and body filled in,
// every blank, line break and double quote percent-encoded.
QString Support_Mail_Url(const QString &supportAddress, const QString &productName);

// The link operations behind the help, contact and chooser buttons.
void Open_Link(const QString &url);          // a link the desktop cannot open is only logged
void Open_Help_Document();                   // Help.pdf of the resource folder, or the missing-file box
// Opens a file with the desktop's program for it; when there is none (or it
// gives up at once) the user is told, with the file's path.
void Open_File_With_Desktop(const QString &path);
// A new support mail in the desktop's mail program; when there is none (or
// it gives up at once) the user is told, with the support address.
void Open_Support_Mail_Program();
void Copy_To_Clipboard_And_Tell(const QString &text); // then "Text copied successfully."
