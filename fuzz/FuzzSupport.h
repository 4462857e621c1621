#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Shared by the fuzz harnesses: one offscreen QGuiApplication per process
// (fonts and colours need it), and the fuzzer's bytes as a QByteArray.
void FuzzInitApplication();

// Installs a user interface that answers every question with its default and
// shows nothing.
void FuzzInstallSilentUserInterface();

// Both of the above, once per process: the start of every harness that runs
// code which may ask the user something.
void FuzzStartSilently();

inline QByteArray FuzzBytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Abort with a message: a property the reader must keep was broken.
[[noreturn]] void FuzzFail(const char *what);
