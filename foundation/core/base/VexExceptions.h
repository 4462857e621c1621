#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Root of the system's exceptions. Every error the user can cause is one of
// these; the command wrapper shows its message.
class EVexError : public std::exception
{
public:
    explicit EVexError(QString message);

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }
    // Class name as shown in error reports.
    virtual const char *className() const noexcept { return "EVexError"; }

private:
    QString m_message;
    QByteArray m_utf8;
};

#define VEX_DECLARE_EXCEPTION(Name, Base)                                          \
    class Name : public Base                                                       \
    {                                                                              \
    public:                                                                        \
        using Base::Base;                                                          \
        const char *className() const noexcept override { return #Name; }         \
    }

// A text that cannot be read as the value asked for.
VEX_DECLARE_EXCEPTION(EConvertError, EVexError);
// An index or a value outside its allowed range.
VEX_DECLARE_EXCEPTION(ERangeError, EVexError);
// A computation that cannot be carried out (overflow, division by zero, domain).
VEX_DECLARE_EXCEPTION(EMathError, EVexError);
// A file, stream or block whose content is not what its reader expects.
VEX_DECLARE_EXCEPTION(EVexDataCorrupt, EVexError);
// Reading past the end of a stream, or a stream that cannot be written.
VEX_DECLARE_EXCEPTION(EStreamError, EVexError);

// A failed file operation; code is the operating system's error number (errno),
// or 0 when there is none.
class EInOutError : public EVexError
{
public:
    EInOutError(QString message, int code);

    int code() const noexcept { return m_code; }
    const char *className() const noexcept override { return "EInOutError"; }

private:
    int m_code;
};

// Ends an operation the user cancelled, without a message. Deliberately not a
// std::exception, so that handlers for errors never catch it by accident.
struct SilentAbort
{
};

// Raises the silent abort.
[[noreturn]] void Abort();
