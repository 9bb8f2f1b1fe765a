#pragma once
// Which main window the windows beneath the shell act on. The shell binds the
// modem-mode and the Android-mode window at start-up as the targets each kind
// of window needs (the list dialogs, the sheet imports, the records windows);
// nothing beneath the shell includes a main window.
#include <QString>

// The device ticker's text while no device is chosen; both windows and the
// Android mode test compare the ticker with it.
inline const QString kNo_Device_Ticker = QStringLiteral("No USB Modem is selected.");

enum class Main_Window { None, Modem, Android };

// The main window of the current mode, for every caller: gsm_and_none 1 the
// modem-mode window, 2 the Android-mode window, anything else (no mode chosen
// yet) none, and the caller then does nothing.
Main_Window Current_Main_Window();

// The two main windows as targets of one kind (main thread only).
template <class Target>
class Main_Window_Targets {
public:
    static void Set(Target *modemWindow, Target *androidWindow)
    {
        s_modem = modemWindow;
        s_android = androidWindow;
    }
    static void Set(bool modemWindow, Target *target) { (modemWindow ? s_modem : s_android) = target; }
    static Target *Of(bool modemWindow) { return modemWindow ? s_modem : s_android; }
    static Target *Of(Main_Window window)
    {
        switch (window) {
        case Main_Window::Modem: return s_modem;
        case Main_Window::Android: return s_android;
        case Main_Window::None: break;
        }
        return nullptr;
    }
    static Target *Current() { return Of(Current_Main_Window()); }

private:
    static inline Target *s_modem = nullptr;
    static inline Target *s_android = nullptr;
};
