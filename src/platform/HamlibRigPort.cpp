#include "platform/HamlibRigPort.h"

#include <hamlib/rig.h>

#include <cmath>
#include <mutex>

namespace qeb {

namespace {

// Hamlib's model registry and its error texts (one static buffer) are shared by every rig in
// the process; the two radio workers take turns at them.
std::mutex& hamlibGlobals()
{
    static std::mutex m;
    return m;
}

void quietHamlib()
{
    rig_set_debug(RIG_DEBUG_NONE);
}

// Hamlib's short text for an error code, first line only (4.5 appends its debug buffer).
QString errorText(int code)
{
    std::lock_guard lock(hamlibGlobals());
    const char* text = rigerror2(code);
    if (!text)
        text = rigerror(code);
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
    std::lock_guard lock(hamlibGlobals());
    quietHamlib();
    if (model <= 0)
        return {};
    // The backend that holds the model is registered on first use.
    rig_check_backend(static_cast<rig_model_t>(model));
    const rig_caps* caps = rig_get_caps(static_cast<rig_model_t>(model));
    if (!caps || !caps->model_name)
        return {};
    return QString::fromLatin1(caps->model_name);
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
    {
        std::lock_guard lock(hamlibGlobals());
        quietHamlib();
        rig_ = rig_init(static_cast<rig_model_t>(settings_.model));
        if (rig_) {
            if (!settings_.address.isEmpty())
                setConf(rig_, "rig_pathname", settings_.address.toLocal8Bit());
            if (settings_.serialSpeed > 0 && settings_.model != RIG_MODEL_NETRIGCTL)
                setConf(rig_, "serial_speed", QByteArray::number(settings_.serialSpeed));
            setConf(rig_, "timeout", QByteArray::number(settings_.timeoutMs));
            setConf(rig_, "retry", "0");
        }
    }
    if (!rig_) {
        lastError_ = QStringLiteral("Hamlib does not know rig model %1").arg(settings_.model);
        if (error)
            *error = lastError_;
        return false;
    }
    const int rc = rig_open(rig_);
    if (rc != RIG_OK) {
        lastError_ = meansNoAnswer(rc) ? QStringLiteral("Not responding (%1)").arg(errorText(rc)) : errorText(rc);
        if (error)
            *error = lastError_;
        release();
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
    if (open_)
        rig_close(rig_);
    open_ = false;
    std::lock_guard lock(hamlibGlobals());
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
    const int rc = rig_set_freq(rig_, RIG_VFO_CURR, static_cast<freq_t>(hz));
    if (rc != RIG_OK) {
        if (error)
            *error = errorText(rc);
        return false;
    }
    return true;
}

} // namespace qeb
