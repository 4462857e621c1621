#pragma once

#include <QString>

// The Windows release the program runs on, as a code from 0 (not
// recognised) to 21 (a release after Windows Server 2012). Dialogs, message
// boxes and file dialogs choose fonts and styles by it; this build runs on
// none of them and answers "a later version", so every path meant for
// Windows 6 (Vista) and later is taken.
enum TWinVersion : int {
    wvUnknown = 0,
    wv95 = 1,
    wv95OSR2 = 2,
    wv98 = 3,
    wv98SE = 4,
    wvME = 5,
    wvNT31 = 6,
    wvNT35 = 7,
    wvNT351 = 8,
    wvNT4 = 9,
    wv2000 = 10,
    wvXP = 11,
    wvServer2003 = 12,
    wvXPx64 = 13,
    wvServer2003R2 = 14,
    wvVista = 15,
    wvServer2008 = 16,
    wv7 = 17,
    wvServer2008R2 = 18,
    wv8 = 19,
    wvServer2012 = 20,
    wvLater = 21,
};

// Always wvLater on this platform.
TWinVersion GetWinVersion();

// The facts GetWinVersion classifies (what the Windows version query gives).
struct TWinVersionInfo
{
    enum Platform { Win9x, WinNT, Other };
    Platform platform = WinNT;
    int major = 0;
    int minor = 0;
    // Service-pack text ("B", "C", "A", "Service Pack 2"), trimmed before use.
    QString servicePack;
    bool workstation = false;
    // The native processor is x86 (32-bit).
    bool x86 = true;
    // The system metric that marks Server 2003 R2.
    bool serverR2 = false;
};

// The classification by the table of Windows releases.
TWinVersion ClassifyWinVersion(const TWinVersionInfo &info);
