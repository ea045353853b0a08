#include "platform/HamlibRigPort.h"

#include <hamlib/rig.h>

#include <QHash>
#include <QThread>

#include <cmath>
#include <mutex>

namespace qeb {

namespace {

// Hamlib keeps process-wide state that its calls write without a lock of their own: the model
// registry, the error texts, and (4.5) a debug history buffer written on every call, even with
// debugging off. So the two radios take turns: every Hamlib call is made under this lock. A
// silent radio then holds the other one up for at most one answer timeout per call, in the
// workers only, never in the user-interface thread.
std::mutex& hamlibLock()
{
    static std::mutex m;
    return m;
}

using Locked = std::lock_guard<std::mutex>;

// Hamlib's short text for an error code, first line only. Call with the lock held.
QString errorText(int code)
{
    const char* text = rigerror2(code);
    const QString all = QString::fromLocal8Bit(text ? text : "").trimmed();
    const QString first = all.section(QLatin1Char('\n'), 0, 0).trimmed();
    return first.isEmpty() ? QStringLiteral("Error %1").arg(code) : first;
}

// Errors that mean "nobody answers" rather than "the radio said no".
bool meansNoAnswer(int code)
{
    const int c = code < 0 ? -code : code;
    return c == RIG_ETIMEOUT || c == RIG_EIO || c == RIG_EPROTO || c == RIG_BUSERROR;
}

void setConf(RIG* rig, const char* name, const QByteArray& value)
{
    const token_t token = rig_token_lookup(rig, name);
    if (token != RIG_CONF_END)
        rig_set_conf(rig, token, value.constData());
}

// Every model Hamlib knows, with its name: read once, then never changes, so looking a model
// up needs no Hamlib call (the user-interface thread asks while a worker may be in one).
const QHash<int, QString>& modelNames()
{
    static const QHash<int, QString> names = [] {
        QHash<int, QString> all;
        Locked lock(hamlibLock());
        rig_set_debug(RIG_DEBUG_NONE);
        rig_load_all_backends();
        rig_list_foreach(
            [](const rig_caps* caps, rig_ptr_t data) {
                if (caps && caps->model_name)
                    static_cast<QHash<int, QString>*>(data)->insert(static_cast<int>(caps->rig_model),
                                                                    QString::fromLatin1(caps->model_name));
                return 1; // go on
            },
            &all);
        return all;
    }();
    return names;
}

} // namespace

QString modeNameFromHamlib(QStringView hamlibMode)
{
    const QString m = hamlibMode.trimmed().toString().toUpper();
    if (m == QLatin1String("CW") || m == QLatin1String("CWR"))
        return QStringLiteral("CW");
    if (m == QLatin1String("USB"))
        return QStringLiteral("USB");
    if (m == QLatin1String("LSB"))
        return QStringLiteral("LSB");
    if (m == QLatin1String("PKTUSB") || m == QLatin1String("PKTLSB"))
        return QStringLiteral("DIG");
    if (m == QLatin1String("AM"))
        return QStringLiteral("AM");
    if (m == QLatin1String("FM"))
        return QStringLiteral("FM");
    return QStringLiteral("Unknown");
}

QString hamlibVersion()
{
    return QString::fromLatin1(hamlib_version).trimmed();
}

QString hamlibModelName(int model)
{
    return modelNames().value(model);
}

HamlibRigPort::HamlibRigPort(Settings settings) : settings_(std::move(settings))
{
    modelName_ = hamlibModelName(settings_.model);
    if (modelName_.isEmpty())
        modelName_ = QStringLiteral("Hamlib model %1").arg(settings_.model);
}

HamlibRigPort::~HamlibRigPort()
{
    release();
}

bool HamlibRigPort::open(QString* error)
{
    release();
    Locked lock(hamlibLock());
    // The worker may have been told to stop while it waited for the other radio's call.
    if (QThread::currentThread()->isInterruptionRequested()) {
        if (error)
            *error = QStringLiteral("Stopped");
        return false;
    }
    rig_set_debug(RIG_DEBUG_NONE);
    rig_ = rig_init(static_cast<rig_model_t>(settings_.model));
    if (!rig_) {
        lastError_ = QStringLiteral("Hamlib does not know rig model %1").arg(settings_.model);
        if (error)
            *error = lastError_;
        return false;
    }
    if (!settings_.address.isEmpty())
        setConf(rig_, "rig_pathname", settings_.address.toLocal8Bit());
    if (settings_.serialSpeed > 0 && settings_.model != RIG_MODEL_NETRIGCTL)
        setConf(rig_, "serial_speed", QByteArray::number(settings_.serialSpeed));
    setConf(rig_, "timeout", QByteArray::number(settings_.timeoutMs));
    setConf(rig_, "retry", "0");
    const int rc = rig_open(rig_);
    if (rc != RIG_OK) {
        lastError_ = meansNoAnswer(rc) ? QStringLiteral("Not responding (%1)").arg(errorText(rc)) : errorText(rc);
        if (error)
            *error = lastError_;
        rig_cleanup(rig_);
        rig_ = nullptr;
        return false;
    }
    // Every poll asks the radio itself: another program may have retuned it a moment ago.
    rig_set_cache_timeout_ms(rig_, HAMLIB_CACHE_ALL, 0);
    open_ = true;
    lastError_.clear();
    return true;
}

void HamlibRigPort::close()
{
    release();
}

void HamlibRigPort::release()
{
    if (!rig_)
        return;
    Locked lock(hamlibLock());
    if (open_)
        rig_close(rig_);
    open_ = false;
    rig_cleanup(rig_);
    rig_ = nullptr;
}

RigReading HamlibRigPort::read()
{
    RigReading r;
    r.rigType = modelName_;
    if (!open_) {
        r.statusText = lastError_.isEmpty() ? QStringLiteral("Not connected") : lastError_;
        return r;
    }
    Locked lock(hamlibLock());
    freq_t freq = 0;
    int rc = rig_get_freq(rig_, RIG_VFO_CURR, &freq);
    if (rc != RIG_OK) {
        lastError_ = meansNoAnswer(rc) ? QStringLiteral("Not responding") : errorText(rc);
        r.statusText = lastError_;
        return r;
    }
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    rc = rig_get_mode(rig_, RIG_VFO_CURR, &mode, &width);
    if (rc != RIG_OK && meansNoAnswer(rc)) {
        lastError_ = QStringLiteral("Not responding");
        r.statusText = lastError_;
        return r;
    }
    r.online = true;
    r.statusText = QStringLiteral("Online");
    r.frequencyHz = std::llround(freq);
    r.mode = rc == RIG_OK ? modeNameFromHamlib(QString::fromLatin1(rig_strrmode(mode))) : QStringLiteral("Unknown");
    return r;
}

bool HamlibRigPort::setFrequency(qint64 hz, QString* error)
{
    if (!open_) {
        if (error)
            *error = QStringLiteral("The radio is not connected");
        return false;
    }
    Locked lock(hamlibLock());
    const int rc = rig_set_freq(rig_, RIG_VFO_CURR, static_cast<freq_t>(hz));
    if (rc != RIG_OK) {
        if (error)
            *error = errorText(rc);
        return false;
    }
    return true;
}

} // namespace qeb
