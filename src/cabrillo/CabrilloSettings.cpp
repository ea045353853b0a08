/*
 * Loads and saves the Cabrillo settings in two INI files through IniFile. The window file holds
 * the header texts, the soapbox lines and the dialog's geometry. The contest file holds a Cabrillo
 * section with the requirement flags, column positions, per-column required flags, frequency
 * digits and reference line. Loading that section first resets the column flags and then replaces
 * them with the required flags, so a successful load leaves the column flags matching layout.req.
 * Both writers load the existing file before changing keys, so the file's other sections and keys
 * are kept when it is saved.
 */
#include "cabrillo/CabrilloSettings.h"

#include "config/IniFile.h"
#include "core/SharedState.h"

#include <QFileInfo>

namespace qeb {

namespace {

// Converts Latin-1 literals into a QStringList, keeping their order.
QStringList latin1List(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromLatin1(t);
    return list;
}

// One text key of the window file. `trimmed` keys are written without surrounding blanks and
// read with the trimmed current text as their default; the others keep their blanks.
struct HeaderKey {
    const char* section;
    const char* key;
    QString CabrilloHeader::*field;
    bool trimmed;
};

// In writing order.
const HeaderKey kHeaderKeys[] = {
    {"Contest", "CLAIMED-SCORE", &CabrilloHeader::claimedScore, false},
    {"Address", "Line1", &CabrilloHeader::address1, true},
    {"Address", "Line2", &CabrilloHeader::address2, true},
    {"Address", "City", &CabrilloHeader::city, true},
    {"Address", "State", &CabrilloHeader::state, true},
    {"Address", "Country", &CabrilloHeader::country, true},
    {"Address", "Postcode", &CabrilloHeader::postcode, true},
    {"My Station", "Name", &CabrilloHeader::name, true},
    {"My Station", "Email address", &CabrilloHeader::email, true},
    {"My Station", "ARRL-SECTION", &CabrilloHeader::location, true},
    {"My Station", "CLUB", &CabrilloHeader::club, false},
    {"Category", "Operator", &CabrilloHeader::catOperator, true},
    {"Category", "Power", &CabrilloHeader::catPower, true},
    {"Category", "Mode", &CabrilloHeader::catMode, true},
    {"Category", "Band", &CabrilloHeader::catBand, true},
    {"Category", "Transmitter", &CabrilloHeader::catTransmitter, true},
};

// Section of the window file that holds the soapbox lines.
const QString kSoapbox = QStringLiteral("Soapbox");
// Section of the window file that holds the geometry; kSection has the same text but is used in
// the contest file.
const QString kWindow = QStringLiteral("Cabrillo");

QString soapboxKey(int n)
{
    return QStringLiteral("Line ") + QString::number(n);
}

// The contest file's section.
const QString kSection = QStringLiteral("Cabrillo");

// Binds a contest-file key to the SharedState flag it loads and saves.
struct FlagKey {
    const char* key;
    bool SharedState::*flag;
};

// The thirteen requirement flags, in writing order.
constexpr FlagKey kRequirementKeys[] = {
    {"Req Category Band", &SharedState::Flag_CabrilloCatBand},
    {"Req Category Mode", &SharedState::Flag_CabrilloCatMode},
    {"Req Category Power", &SharedState::Flag_CabrilloCatPower},
    {"Req Category TX", &SharedState::Flag_CabrilloCattX},
    {"Req Category Operator", &SharedState::Flag_CabrilloCatOperator},
    {"Req Category Station", &SharedState::Flag_CabrilloCatStation},
    {"Req Category Overlay", &SharedState::Flag_CabrilloCatOverlay},
    {"Req Category Assisted", &SharedState::Flag_CabrilloCatAssisted},
    {"Address", &SharedState::Flag_CabrilloAddress},
    {"Club", &SharedState::Flag_CabrilloClub},
    {"Operators", &SharedState::Flag_Cabrillooperators},
    {"Location", &SharedState::Flag_Cabrilloeditlocation},
    {"My grid", &SharedState::Flag_CabrilloMygrid},
};

// Index 1..12 in QSO-line order.
constexpr const char* kColumnKeys[13] = {nullptr,       "Col Frequency", "Col Mode",   "Col Date",    "Col Time",
                                         "Col MyCall",  "Col TXreport",  "Col TXnumber", "Col TXexch", "Col DXCall",
                                         "Col RXreport", "Col RXnumber", "Col RXexch"};
// Keys of the per-column required flags, indexed like kColumnKeys; index 0 is never read, because
// every loop runs from 1 to 12.
constexpr const char* kReqKeys[13] = {nullptr,         "Req Frequency", "Req Mode",        "Req Date",
                                      "Req Time",      "Req MyCall",    "Req TX Report",   "Req TX Number",
                                      "Req TX Exchange", "Req DX Call", "Req RX Report",   "Req RX number",
                                      "Req RX EXchange"};

// The twelve column flags, index 1..12, and their values after a reset.
constexpr bool SharedState::*kColumnFlags[13] = {
    nullptr,
    &SharedState::FlagCabrilloFreq,
    &SharedState::FlagCabrilloMode,
    &SharedState::FlagCabrilloDate,
    &SharedState::FlagCabrilloTime,
    &SharedState::FlagCabrilloMyCall,
    &SharedState::FlagCabrilloTXreport,
    &SharedState::FlagCabrilloTXnumber,
    &SharedState::FlagCabrilloTXexchange,
    &SharedState::FlagCabrilloDXcall,
    &SharedState::FlagCabrilloRXReport,
    &SharedState::FlagCabrilloRXnumber,
    &SharedState::FlagCabrilloRXexchange,
};
// Frequency, mode, date, time, my call and DX call: the least a Cabrillo QSO line must carry
// (a line without its mode is rejected by log checkers).
constexpr bool kColumnReset[13] = {false, true, true, true, true, true, false, false, false, true, false, false, false};

// Turns a Latin-1 key name into a QString.
QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

// These lists are the choices offered for the header categories. Each is built once on first use
// and returned by reference, so the reference stays valid for the rest of the program.
const QStringList& cabrilloOperatorCategories()
{
    static const QStringList list =
        latin1List({"SINGLE-OP", "SINGLE-OP-ASSISTED", "MULTI-ONE", "MULTI-TWO", "MULTI-MULTI", "SCHOOL-CLUB",
                    "CHECKLOG", "SINGLE-OP-QRP-PORTABLE", "ROVER", "MULTI-LIMITED", "MULTI-UNLIMITED"});
    return list;
}

const QStringList& cabrilloStationCategories()
{
    static const QStringList list =
        latin1List({"DISTRIBUTED", "FIXED", "MOBILE", "PORTABLE", "ROVER", "ROVER-LIMITED", "ROVER-UNLIMITED",
                    "EXPEDITION", "HQ", "SCHOOL", "EXPLORER"});
    return list;
}

const QStringList& cabrilloOverlayCategories()
{
    static const QStringList list = latin1List({"CLASSIC", "ROOKIE", "TB-WIRES", "YOUTH", "NOVICE-TECH", "OVER-50"});
    return list;
}

const QStringList& cabrilloTransmitterCategories()
{
    static const QStringList list = latin1List({"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"});
    return list;
}

const QStringList& cabrilloAssistedCategories()
{
    static const QStringList list = latin1List({"ASSISTED ", "NON-ASSISTED"});
    return list;
}

const QStringList& cabrilloPowerCategories()
{
    static const QStringList list = latin1List({"HIGH", "LOW", "QRP"});
    return list;
}

const QStringList& cabrilloModeCategories()
{
    static const QStringList list = latin1List({"CW", "DIGI", "FM", "RTTY", "SSB", "MIXED"});
    return list;
}

const QStringList& cabrilloBandCategories()
{
    static const QStringList list = latin1List(
        {"ALL", "160M", "80M", "40M", "20M", "15M", "10M", "6M", "2M", "222", "432", "902", "1.2G", "2.3G", "3.4G",
         "5.7G", "10G", "24G", "47G", "75G", "122G", "134G", "241G", "Light", "VHF-3-BAND and VHF-FM-ONLY"});
    return list;
}

// The file name is appended directly to DirApplication, so that text must already end with its
// separator.
QString cabrilloSettingsPath(const SharedState& st)
{
    return st.DirApplication + QStringLiteral("zarozuzovo-cabrillo.ini");
}

// Fills the header from the file, using each field's current value (trimmed for trimmed keys) as
// the default, so keys absent from the file leave the header as it was. Returns false, with error
// set, when the file does not load.
bool LoadCabrilloINIdata(const QString& path, CabrilloHeader& header, QRect* bounds, QString* error)
{
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    if (bounds) {
        // The current bounds are the defaults, so a file without the geometry keys leaves the
        // rectangle unchanged.
        const int width = ini.readInt(kWindow, QStringLiteral("width"), bounds->width());
        const int height = ini.readInt(kWindow, QStringLiteral("height"), bounds->height());
        const int top = ini.readInt(kWindow, QStringLiteral("top"), bounds->top());
        const int left = ini.readInt(kWindow, QStringLiteral("left"), bounds->left());
        *bounds = QRect(left, top, width, height);
    }
    for (const HeaderKey& k : kHeaderKeys) {
        QString& field = header.*k.field;
        field = ini.readString(key(k.section), key(k.key), k.trimmed ? field.trimmed() : field);
    }
    // A missing line repeats the one before it, as the soapbox control is refilled line by line.
    header.soapbox.clear();
    const int lines = ini.readInt(kSoapbox, QStringLiteral("lines"), 0);
    QString previous;
    for (int n = 1; n <= lines; ++n) {
        previous = ini.readString(kSoapbox, soapboxKey(n), previous);
        header.soapbox << previous;
    }
    return true;
}

// Returns false if the file does not load. Otherwise it writes the geometry, the header keys and
// the soapbox, and returns whether the save succeeded.
bool WriteCabrilloINIdata(const QString& path, const CabrilloHeader& header, const QRect& bounds, QString* error)
{
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    ini.writeInt(kWindow, QStringLiteral("width"), bounds.width());
    ini.writeInt(kWindow, QStringLiteral("height"), bounds.height());
    ini.writeInt(kWindow, QStringLiteral("top"), bounds.top());
    ini.writeInt(kWindow, QStringLiteral("left"), bounds.left());
    for (const HeaderKey& k : kHeaderKeys) {
        const QString& field = header.*k.field;
        ini.writeString(key(k.section), key(k.key), k.trimmed ? field.trimmed() : field);
    }
    const int lines = static_cast<int>(header.soapbox.size());
    ini.writeInt(kSoapbox, QStringLiteral("lines"), lines);
    // Soapbox lines are stored trimmed, whereas a header key with trimmed false keeps its blanks.
    for (int n = 1; n <= lines; ++n)
        ini.writeString(kSoapbox, soapboxKey(n), header.soapbox[n - 1].trimmed());
    // Lines of a longer soapbox written earlier would only confuse a reader of the file.
    for (int n = lines + 1; ini.removeKey(kSoapbox, soapboxKey(n)); ++n) {
    }
    return ini.save(error);
}

// Resets only the twelve column flags to kColumnReset, skipping index 0; the requirement flags and
// column positions are untouched.
void clearCabrilloSettings(SharedState& st)
{
    for (int i = 1; i <= 12; ++i)
        st.*kColumnFlags[i] = kColumnReset[i];
}

// Also marks the layout's columns as not configured.
void clearCabrilloSettings(SharedState& st, CabrilloLayout& layout)
{
    clearCabrilloSettings(st);
    layout.columnsConfigured = false;
}

// Keeps only the file name of contestfile and joins it to Dircontestfiles. The path is empty when
// no contest file is set, which both callers treat as nothing to load or save.
QString cabrilloContestFilePath(const SharedState& st)
{
    const QString name = QFileInfo(st.contestfile).fileName();
    return name.isEmpty() ? QString() : st.Dircontestfiles + name;
}

// Always starts from the reset column flags. With no contest file it returns true with those
// flags; when the file fails to load, it returns false with them.
bool LoadCategoryFlags(SharedState& st, CabrilloLayout& layout, QString* error)
{
    clearCabrilloSettings(st, layout);
    const QString path = cabrilloContestFilePath(st);
    if (path.isEmpty())
        return true;
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    // Absent keys keep the current values as defaults, so a contest file without a Cabrillo
    // section changes only the reference line, the configured mark and the column flags.
    for (const FlagKey& k : kRequirementKeys)
        st.*k.flag = ini.readBool(kSection, key(k.key), st.*k.flag);
    for (int i = 1; i <= 12; ++i)
        st.ColCabrillo[static_cast<size_t>(i)] =
            ini.readInt(kSection, key(kColumnKeys[i]), st.ColCabrillo[static_cast<size_t>(i)]);
    st.CabrilloFreqdigts = ini.readInt(kSection, QStringLiteral("Col Frequency digitis"), st.CabrilloFreqdigts);
    for (int i = 1; i <= 12; ++i)
        layout.req[static_cast<size_t>(i)] =
            ini.readBool(kSection, key(kReqKeys[i]), layout.req[static_cast<size_t>(i)]);
    st.CabrillReferenceLine = ini.readString(kSection, QStringLiteral("Log reference line"), QString());
    layout.columnsConfigured = ini.readBool(kSection, QStringLiteral("Columns configured"), false);
    // The column flags follow the required flags, replacing the reset values set at the start.
    for (int i = 1; i <= 12; ++i)
        st.*kColumnFlags[i] = layout.req[static_cast<size_t>(i)];
    return true;
}

// Writes the same keys that LoadCategoryFlags reads. Returns true without writing when there is no
// contest file on disk.
bool SaveCategoryFlags(const SharedState& st, const CabrilloLayout& layout, QString* error)
{
    const QString path = cabrilloContestFilePath(st);
    // A contest that was never saved has no file yet; a file holding only this section would
    // show up in the contest list as a contest of its own.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return true;
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    for (const FlagKey& k : kRequirementKeys)
        ini.writeBool(kSection, key(k.key), st.*k.flag);
    for (int i = 1; i <= 12; ++i)
        ini.writeInt(kSection, key(kColumnKeys[i]), st.ColCabrillo[static_cast<size_t>(i)]);
    ini.writeInt(kSection, QStringLiteral("Col Frequency digitis"), st.CabrilloFreqdigts);
    for (int i = 1; i <= 12; ++i)
        ini.writeBool(kSection, key(kReqKeys[i]), layout.req[static_cast<size_t>(i)]);
    ini.writeString(kSection, QStringLiteral("Log reference line"), st.CabrillReferenceLine);
    ini.writeBool(kSection, QStringLiteral("Columns configured"), layout.columnsConfigured);
    return ini.save(error);
}

} // namespace qeb
