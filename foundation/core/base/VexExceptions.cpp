/*
 * Stores each error's text with a UTF-8 copy that what() can point into.
 */
#include "base/VexExceptions.h"

#include <utility>

EVexError::EVexError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

EInOutError::EInOutError(QString message, int code)
    : EVexError(std::move(message))
    , m_code(code)
{
}

void Abort()
{
    throw SilentAbort{};
}
