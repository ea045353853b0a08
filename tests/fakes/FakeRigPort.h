// A radio the test controls: the port the rig control client's worker uses shares a FakeRadio
// with the test, which sets what the radio answers and sees what it was asked. Every member is
// reached under the radio's lock, since the worker runs in its own thread.
#pragma once

#include "platform/RigPort.h"

#include <QList>

#include <condition_variable>

#include <memory>
#include <mutex>

namespace qeb::test {

class FakeRadio {
public:
    void setReading(const RigReading& r)
    {
        std::lock_guard lock(m_);
        reading_ = r;
    }
    void setOpens(bool ok)
    {
        std::lock_guard lock(m_);
        opens_ = ok;
    }
    int reads() const
    {
        std::lock_guard lock(m_);
        return reads_;
    }
    int openAttempts() const
    {
        std::lock_guard lock(m_);
        return openAttempts_;
    }
    QList<qint64> tuned() const
    {
        std::lock_guard lock(m_);
        return tuned_;
    }
    // While held, open() does not return: a radio that never answers.
    void holdOpens(bool hold)
    {
        {
            std::lock_guard lock(m_);
            hold_ = hold;
        }
        released_.notify_all();
    }
    bool portAlive() const
    {
        std::lock_guard lock(m_);
        return portAlive_;
    }

private:
    friend class FakeRigPort;
    mutable std::mutex m_;
    std::condition_variable released_;
    bool hold_ = false;
    bool portAlive_ = false;
    RigReading reading_;
    bool opens_ = true;
    int reads_ = 0;
    int openAttempts_ = 0;
    QList<qint64> tuned_;
};

class FakeRigPort final : public RigPort {
public:
    explicit FakeRigPort(std::shared_ptr<FakeRadio> radio) : radio_(std::move(radio))
    {
        std::lock_guard lock(radio_->m_);
        radio_->portAlive_ = true;
    }
    ~FakeRigPort() override
    {
        std::lock_guard lock(radio_->m_);
        radio_->portAlive_ = false;
    }
    bool open(QString* error) override
    {
        std::unique_lock lock(radio_->m_);
        ++radio_->openAttempts_;
        radio_->released_.wait(lock, [this] { return !radio_->hold_; });
        if (!radio_->opens_ && error)
            *error = QStringLiteral("refused");
        return radio_->opens_;
    }
    void close() override {}
    RigReading read() override
    {
        std::lock_guard lock(radio_->m_);
        ++radio_->reads_;
        return radio_->reading_;
    }
    bool setFrequency(qint64 hz, QString*) override
    {
        std::lock_guard lock(radio_->m_);
        radio_->tuned_.append(hz);
        radio_->reading_.frequencyHz = hz;
        return true;
    }

private:
    std::shared_ptr<FakeRadio> radio_;
};

inline RigReading onlineReading(qint64 hz, const QString& mode, const QString& type = QStringLiteral("Dummy"))
{
    RigReading r;
    r.online = true;
    r.rigType = type;
    r.statusText = QStringLiteral("Online");
    r.frequencyHz = hz;
    r.mode = mode;
    return r;
}

} // namespace qeb::test
