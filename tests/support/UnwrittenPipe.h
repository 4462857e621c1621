#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe nobody writes to, for readers that must refuse it without
// waiting on it. Should a reader block in opening it, a watchdog releases the
// reader after a grace period (it opens and closes the pipe's writing end),
// so that the test fails instead of hanging.
class TUnwrittenPipe
{
public:
    explicit TUnwrittenPipe(const QString &Path) : m_path(Path)
    {
        m_made = ::mkfifo(QFile::encodeName(Path).constData(), 0600) == 0;
        m_watchdog = std::thread([this] { Watch(); });
    }
    ~TUnwrittenPipe() { Stop(); }
    TUnwrittenPipe(const TUnwrittenPipe &) = delete;
    TUnwrittenPipe &operator=(const TUnwrittenPipe &) = delete;

    bool Made() const { return m_made; }
    const QString &Path() const { return m_path; }
    // Stops the watchdog; whether it had to release a reader that blocked.
    bool ReaderWasReleased()
    {
        Stop();
        return m_released;
    }

private:
    static constexpr std::chrono::seconds GracePeriod{10};

    void Watch()
    {
        std::unique_lock lock(m_mutex);
        if (m_stopped.wait_for(lock, GracePeriod, [this] { return m_stop; }))
            return;
        const QByteArray path = QFile::encodeName(m_path);
        while (!m_stop) {
            // Succeeds only while a reader has the pipe open or waits on it.
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                m_released = true;
            }
            m_stopped.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; });
        }
    }

    void Stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_stopped.notify_all();
        if (m_watchdog.joinable())
            m_watchdog.join();
    }

    QString m_path;
    bool m_made = false;
    bool m_stop = false;
    bool m_released = false;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::thread m_watchdog;
};
