/*
 * Maps the facts of a Windows version query to a release code by platform, then major and minor
 * number, then service pack or product kind. GetWinVersion does not use this table; its answer is
 * fixed.
 */
#include "interaction/WinVersion.h"

TWinVersion GetWinVersion()
{
    return wvLater;
}

TWinVersion ClassifyWinVersion(const TWinVersionInfo &info)
{
    const QString sp = info.servicePack.trimmed();
    if (info.platform == TWinVersionInfo::Win9x) {
        // Minor numbers are read as ranges here and major is ignored: 0 to 9 is 95, 10 to 89 is
        // 98, exactly 90 is ME.
        if (info.minor < 10)
            return (sp == QLatin1String("B") || sp == QLatin1String("C")) ? wv95OSR2 : wv95;
        if (info.minor < 90)
            return (sp == QLatin1String("A") || sp == QLatin1String("B")) ? wv98SE : wv98;
        return info.minor == 90 ? wvME : wvUnknown;
    }
    if (info.platform != TWinVersionInfo::WinNT)
        return wvUnknown;
    switch (info.major) {
    case 3:
        switch (info.minor) {
        case 1: return wvNT31;
        case 5: return wvNT35;
        case 51: return wvNT351;
        default: return wvUnknown;
        }
    case 4:
        return wvNT4;
    case 5:
        switch (info.minor) {
        case 0: return wv2000;
        case 1: return wvXP;
        case 2:
            // R2 is tested first, so it wins over the 64-bit workstation case.
            if (info.serverR2)
                return wvServer2003R2;
            if (!info.x86 && info.workstation)
                return wvXPx64;
            return wvServer2003;
        default: return wvUnknown;
        }
    case 6:
        switch (info.minor) {
        case 0: return info.workstation ? wvVista : wvServer2008;
        case 1: return info.workstation ? wv7 : wvServer2008R2;
        case 2: return info.workstation ? wv8 : wvServer2012;
        default: return wvLater;
        }
    default:
        // Major 10 gives wvLater; 0 to 2 give wvUnknown.
        return info.major >= 7 ? wvLater : wvUnknown;
    }
}
