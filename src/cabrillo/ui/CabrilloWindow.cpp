/*
 * Builds and runs the tool window in which the operator edits the Cabrillo header, the Required
 * flags and the QSO-line layout, and then writes the entry. Each show reloads the station's window
 * file and the open contest's Cabrillo section into header_, layout_ and the shared state.
 * showHeader then fills the widgets while showing_ keeps their change signals from writing back.
 * After that, the layout, Required and reference-line edits go straight into SharedState through
 * those signals, while the header texts are read back only by collectHeader. BitBtn1Click checks
 * the entry, asks for a file name and hands over to writeFile; every close of the window writes
 * both settings files through saveSettings.
 */
#include "cabrillo/ui/CabrilloWindow.h"

#include "cabrillo/CabrilloCheck.h"
#include "cabrillo/CabrilloWriter.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "platform/ui/ScreenFit.h"
#include "core/ui/ColourConvert.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qeb {

namespace {

// The same title heads error messages and plain notices, such as "Cabrillo file saved" or the
// question before an overwrite.
const QString kErrorTitle = QStringLiteral("QEB Contest error");

// The category boxes: object name, caption, list, and where the header keeps the text.
struct CategoryBox {
    const char* objectName;
    const char* caption;
    const QStringList& (*choices)();
    // A pointer to the header member, so that showHeader and collectHeader can move all eight
    // texts in one loop each.
    QString CabrilloHeader::*text;
};

// The order must match the first eight entries of kRequired: box i here shares index i with its
// Required box, and colourRequired paints categories_[i] for Required box i.
const CategoryBox kCategories[] = {
    {"ComboBoxCatoperator", "Operator", &cabrilloOperatorCategories, &CabrilloHeader::catOperator},
    {"ComboBoxCatStation", "Station", &cabrilloStationCategories, &CabrilloHeader::catStation},
    {"ComboBoxCatOverlay", "Overlay", &cabrilloOverlayCategories, &CabrilloHeader::catOverlay},
    {"ComboBoxCatTX", "Transmitter", &cabrilloTransmitterCategories, &CabrilloHeader::catTransmitter},
    {"ComboBoxCatAssisted", "Assisted", &cabrilloAssistedCategories, &CabrilloHeader::catAssisted},
    {"ComboBoxCatPower", "Power", &cabrilloPowerCategories, &CabrilloHeader::catPower},
    {"ComboBoxCatMode", "Mode", &cabrilloModeCategories, &CabrilloHeader::catMode},
    {"ComboBoxCatBand", "Band", &cabrilloBandCategories, &CabrilloHeader::catBand},
};

// The thirteen "Required" boxes and their flags; the fields each colours are wired in
// colourRequired().
struct RequiredBox {
    const char* objectName;
    // A pointer to the SharedState flag, so that one loop in showHeader and one toggled handler
    // per box serve all thirteen boxes.
    bool SharedState::*flag;
};

// Entries 0 to 7 are the category boxes, in kCategories' order; entries 8 to 12 are the address,
// club, location, operators and grid boxes, matching the enum below.
const RequiredBox kRequired[] = {
    {"CheckBoxOperator", &SharedState::Flag_CabrilloCatOperator},
    {"CheckBoxStation", &SharedState::Flag_CabrilloCatStation},
    {"CheckBoxOverlay", &SharedState::Flag_CabrilloCatOverlay},
    {"CheckBoxTX", &SharedState::Flag_CabrilloCattX},
    {"CheckBoxAssisted", &SharedState::Flag_CabrilloCatAssisted},
    {"CheckBoxPower", &SharedState::Flag_CabrilloCatPower},
    {"CheckBoxMode", &SharedState::Flag_CabrilloCatMode},
    {"CheckBoxBand", &SharedState::Flag_CabrilloCatBand},
    {"CheckBoxAddress", &SharedState::Flag_CabrilloAddress},
    {"CheckBoxClub", &SharedState::Flag_CabrilloClub},
    {"CheckBoxLocation", &SharedState::Flag_Cabrilloeditlocation},
    {"CheckBoxoperators", &SharedState::Flag_Cabrillooperators},
    {"CheckBoxMyGrid", &SharedState::Flag_CabrilloMygrid},
};
// Positions of the non-category boxes in kRequired.
enum { kAddressBox = 8, kClubBox, kLocationBox, kOperatorsBox, kMyGridBox };

// The twelve QSO-line fields: caption, position box, "Req" box, largest position, column flag.
struct ColumnRow {
    const char* caption;
    const char* positionName;
    const char* reqName;
    int maximum;
    bool SharedState::*flag;
};

// Index 0 is empty so that kColumns[i], ColCabrillo[i] and layout_.req[i] name the same field;
// maximum is the upper end of the position box's range.
const ColumnRow kColumns[13] = {
    {},
    {"Frequency", "SpinEditFreq", "CheckBoxFreqCol", 88, &SharedState::FlagCabrilloFreq},
    {"Mode", "SpinEditmode", "CheckBoxModeCol", 88, &SharedState::FlagCabrilloMode},
    {"Date", "SpinEditdate", "CheckBoxDateCol", 88, &SharedState::FlagCabrilloDate},
    {"Time", "SpinEdittime", "CheckBoxTimeCol", 88, &SharedState::FlagCabrilloTime},
    {"My call", "SpinEditmycall", "CheckBoxMyCallCol", 88, &SharedState::FlagCabrilloMyCall},
    {"TX report", "SpinEdittxreport", "CheckBoxTXreportCol", 88, &SharedState::FlagCabrilloTXreport},
    {"TX number", "SpinEdittxnumber", "CheckBoxTXnumberCol", 88, &SharedState::FlagCabrilloTXnumber},
    {"TX exchange", "SpinEditTXExchange", "CheckBoxTXexchangeCol", 88, &SharedState::FlagCabrilloTXexchange},
    {"DX call", "SpinEditdxcall", "CheckBoxDXcallCol", 120, &SharedState::FlagCabrilloDXcall},
    {"RX report", "SpinEditrxreport", "CheckBoxRXReportCol", 120, &SharedState::FlagCabrilloRXReport},
    {"RX number", "SpinEditrxnumber", "CheckBoxRXnumberCol", 120, &SharedState::FlagCabrilloRXnumber},
    {"RX exchange", "SpinEditRXexchange", "CheckBoxRXExchangeCol", 120, &SharedState::FlagCabrilloRXexchange},
};

QLineEdit* makeEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QPushButton* makeButton(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// At most this many findings are listed in the question; the rest are counted.
constexpr int kFindingsShown = 12;

} // namespace

CabrilloWindow::CabrilloWindow(SharedState& state, const LogGrid& log, DialogPort& dialogs, TracePort& trace, Host host,
                               QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), st_(state), log_(log),
      dialogs_(dialogs), trace_(trace), host_(std::move(host))
{
    setObjectName(QStringLiteral("FormCabrillo"));
    setWindowTitle(kVersionTitle + QStringLiteral(" Cabrillo log file set up V. 0.6.0 "));
    // The "Configured" colour is taken from clcabrilloreq once, when the window is built; a later
    // change of that colour does not reach it.
    clcabrilloconfigured = st_.clcabrilloreq;
    buildLayout();
}

// ---------------------------------------------------------------------------------------------
// Layout

void CabrilloWindow::buildLayout()
{
    // The two columns share the width 3 to 2: the header, the address and the soapbox go on the
    // left, the categories, the layout and the buttons on the right.
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);

    // The entry's header.
    auto* station = new QGroupBox(tr("Entry"), this);
    auto* grid = new QGridLayout(station);
    int row = 0;
    // Adds a row of caption, field and optional Required box, then moves on to the next grid row.
    const auto addRow = [&](const QString& caption, QWidget* field, QWidget* box = nullptr) {
        // Room for a whole e-mail address or file name.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22);
        grid->addWidget(new QLabel(caption, station), row, 0);
        grid->addWidget(field, row, 1);
        if (box)
            grid->addWidget(box, row, 2);
        ++row;
    };
    // The box is stored in required_ under its kRequired index, which is what the toggled wiring
    // further down relies on.
    const auto requiredBox = [&](int index) {
        auto* box = new QCheckBox(tr("Required"), station);
        box->setObjectName(QString::fromLatin1(kRequired[index].objectName));
        required_[static_cast<size_t>(index)] = box;
        return box;
    };
    EditMyCall = makeEdit(station, "EditMyCall");
    EditMyCall->setToolTip(tr("Click or press Enter to copy the call to Operator(s)"));
    // The filter is how a click in the call field copies the call to Operator(s); see eventFilter.
    EditMyCall->installEventFilter(this);
    addRow(tr("My call"), EditMyCall);
    EditContest = makeEdit(station, "EditContest");
    addRow(tr("Contest"), EditContest);
    EditScore = makeEdit(station, "EditScore");
    addRow(tr("Claimed Score"), EditScore);
    EditName = makeEdit(station, "EditName");
    addRow(tr("Name "), EditName);
    Editemailaddress = makeEdit(station, "Editemailaddress");
    addRow(tr("Email adress"), Editemailaddress);
    EditClub = makeEdit(station, "EditClub");
    addRow(tr("Club"), EditClub, requiredBox(kClubBox));
    EditLocation = makeEdit(station, "EditLocation");
    addRow(tr("Location"), EditLocation, requiredBox(kLocationBox));
    EditOperators = makeEdit(station, "EditOperators");
    addRow(tr("Operator(s)"), EditOperators, requiredBox(kOperatorsBox));
    EditMYGrid = makeEdit(station, "EditMYGrid");
    addRow(tr("My grid"), EditMYGrid, requiredBox(kMyGridBox));
    Editcabrillofilename = makeEdit(station, "Editcabrillofilename");
    addRow(tr("Cabrillo log file"), Editcabrillofilename);
    CheckBoxtest = new QCheckBox(tr("Test submission"), station);
    CheckBoxtest->setObjectName(QStringLiteral("CheckBoxtest"));
    grid->addWidget(CheckBoxtest, row++, 1);
    left->addWidget(station);

    auto* address = new QGroupBox(tr("Address"), this);
    auto* addressGrid = new QGridLayout(address);
    const char* addressNames[] = {"EditAddress1", "EditAddress2", "EditCity", "EditState", "EditPostcode", "EditCountry"};
    const QString addressCaptions[] = {tr("Line 1"), tr("Line 2"), tr("City"), tr("State"), tr("Postcode"), tr("Country")};
    for (int i = 0; i < 6; ++i) {
        address_[static_cast<size_t>(i)] = makeEdit(address, addressNames[i]);
        addressGrid->addWidget(new QLabel(addressCaptions[i], address), i, 0);
        addressGrid->addWidget(address_[static_cast<size_t>(i)], i, 1);
    }
    address_[1]->setPlaceholderText(tr("Leave blank if not applicable"));
    auto* addressBox = new QCheckBox(tr("Required"), address);
    addressBox->setObjectName(QString::fromLatin1(kRequired[kAddressBox].objectName));
    // The address box is made here rather than by requiredBox because it sits in the address
    // group; it is stored under kAddressBox all the same.
    required_[kAddressBox] = addressBox;
    addressGrid->addWidget(addressBox, 0, 2);
    left->addWidget(address);

    auto* soapbox = new QGroupBox(tr("Soapbox"), this);
    auto* soapLayout = new QVBoxLayout(soapbox);
    Memosoapbox = new QPlainTextEdit(soapbox);
    Memosoapbox->setObjectName(QStringLiteral("Memosoapbox"));
    Memosoapbox->setContextMenuPolicy(Qt::CustomContextMenu);
    // Replaces the soapbox's default context menu with the window's own.
    connect(Memosoapbox, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(tr("Clear"), Memosoapbox, &QPlainTextEdit::clear);
        menu.addAction(tr("Save to file"))->setEnabled(false);
        menu.addAction(tr("Load from file"))->setEnabled(false);
        menu.exec(Memosoapbox->viewport()->mapToGlobal(at));
    });
    soapLayout->addWidget(Memosoapbox);
    left->addWidget(soapbox, 1);

    // Categories.
    auto* category = new QGroupBox(tr("Category"), this);
    auto* catGrid = new QGridLayout(category);
    for (int i = 0; i < 8; ++i) {
        auto* box = new QComboBox(category);
        box->setObjectName(QString::fromLatin1(kCategories[i].objectName));
        // Editable with NoInsert: typed text stays the box's current text, which collectHeader
        // reads with currentText, but is never added to the list.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // The lists are filled once; showHeader then sets the edit text, which need not be one of
        // the choices.
        box->addItems(kCategories[i].choices());
        categories_[static_cast<size_t>(i)] = box;
        auto* req = new QCheckBox(tr("Required"), category);
        req->setObjectName(QString::fromLatin1(kRequired[i].objectName));
        required_[static_cast<size_t>(i)] = req;
        catGrid->addWidget(new QLabel(tr(kCategories[i].caption), category), i, 0);
        catGrid->addWidget(box, i, 1);
        catGrid->addWidget(req, i, 2);
    }
    right->addWidget(category);

    // The QSO line's layout.
    auto* layoutBox = new QGroupBox(tr("Columns"), this);
    auto* colGrid = new QGridLayout(layoutBox);
    colGrid->addWidget(new QLabel(tr("Field"), layoutBox), 0, 0);
    colGrid->addWidget(new QLabel(tr("Position"), layoutBox), 0, 1);
    for (int i = 1; i <= 12; ++i) {
        auto* position = new QSpinBox(layoutBox);
        position->setObjectName(QString::fromLatin1(kColumns[i].positionName));
        position->setRange(1, kColumns[i].maximum);
        positions_[static_cast<size_t>(i)] = position;
        auto* req = new QCheckBox(tr("Req"), layoutBox);
        req->setObjectName(QString::fromLatin1(kColumns[i].reqName));
        req_[static_cast<size_t>(i)] = req;
        colGrid->addWidget(new QLabel(tr(kColumns[i].caption), layoutBox), i, 0);
        colGrid->addWidget(position, i, 1);
        colGrid->addWidget(req, i, 2);
        // While showHeader fills the boxes, showing_ keeps the signal from writing back. A stored
        // position outside the box's range, such as 0, is shown clamped to 1 but stays 0 in
        // ColCabrillo.
        connect(position, &QSpinBox::valueChanged, this, [this, i](int value) {
            if (!showing_)
                st_.ColCabrillo[static_cast<size_t>(i)] = value;
        });
        // A tick by the operator sets the "Req" tick, the column flag and the position box's
        // colour together, so the QSO line follows the box at once.
        connect(req, &QCheckBox::toggled, this, [this, i](bool on) {
            if (showing_)
                return;
            layout_.req[static_cast<size_t>(i)] = on;
            st_.*kColumns[i].flag = on;
            setBackground(positions_[static_cast<size_t>(i)], on ? st_.clcabrilloreq : st_.clcabrilloreqnot);
        });
    }
    SpinEdit1 = new QSpinBox(layoutBox);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // From 0 to 99 characters; with 0, the frequency is never padded.
    SpinEdit1->setRange(0, 99);
    colGrid->addWidget(new QLabel(tr("Freq-digits"), layoutBox), 13, 0);
    colGrid->addWidget(SpinEdit1, 13, 1);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int value) {
        if (!showing_)
            st_.CabrilloFreqdigts = value;
    });
    Edit2 = makeEdit(layoutBox, "Edit2");
    Edit2->setReadOnly(true);
    Edit2->setToolTip(tr("Click to mark the columns as configured, or not"));
    // The filter turns a click on this read-only field into a toggle of the "Configured" mark.
    Edit2->installEventFilter(this);
    colGrid->addWidget(Edit2, 14, 0, 1, 3);
    right->addWidget(layoutBox);

    auto* reference = new QGroupBox(tr("Cabrillo log reference line (for setting up columns)"), this);
    auto* refLayout = new QVBoxLayout(reference);
    Edit1 = makeEdit(reference, "Edit1");
    QFont fixed = Edit1->font();
    fixed.setFamily(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    Edit1->setFont(fixed);
    refLayout->addWidget(Edit1);
    right->addWidget(reference);
    // textEdited is emitted only for the operator's typing, not for setText, so filling Edit1 and
    // EditContest in showHeader writes nothing back.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) { st_.CabrillReferenceLine = text; });
    connect(EditContest, &QLineEdit::textEdited, this, [this](const QString& text) { st_.ContestName = text; });
    // Enter in the call field copies the call to Operator(s), as a click does.
    connect(EditMyCall, &QLineEdit::returnPressed, this, [this] { EditOperators->setText(EditMyCall->text()); });

    // Each Required box writes its flag only outside showHeader, but repaints its fields on every
    // change.
    for (int i = 0; i < 13; ++i)
        connect(required_[static_cast<size_t>(i)], &QCheckBox::toggled, this, [this, i](bool on) {
            if (!showing_)
                st_.*kRequired[i].flag = on;
            colourRequired(i);
        });

    auto* buttons = new QHBoxLayout;
    QPushButton* create = makeButton(this, tr("Create Cabrillo log"), "BitBtn1");
    QPushButton* close = makeButton(this, tr("Close"), "BitBtnClose");
    QPushButton* cancel = makeButton(this, tr("Cancel"), "BitBtnCancel");
    QPushButton* help = makeButton(this, tr("Help"), "BitBtnHelp");
    for (QPushButton* b : {create, close, cancel, help})
        buttons->addWidget(b);
    right->addStretch(1);
    right->addLayout(buttons);
    connect(create, &QPushButton::clicked, this, &CabrilloWindow::BitBtn1Click);
    connect(close, &QPushButton::clicked, this, &CabrilloWindow::BitBtnCloseClick);
    connect(cancel, &QPushButton::clicked, this, &CabrilloWindow::BitBtnCancelClick);
    connect(help, &QPushButton::clicked, this, [this] {
        if (host_.help)
            host_.help();
    });
    // Help stays disabled when the host gives no help function.
    help->setEnabled(static_cast<bool>(host_.help));
}

// ---------------------------------------------------------------------------------------------
// Showing

void CabrilloWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows that the application itself causes reload the settings. A spontaneous show from
    // the window system, such as restoring a minimised window, keeps what is on screen.
    if (!event->spontaneous())
        FormShow();
}

void CabrilloWindow::FormShow()
{
    // The callsign is asked for only on the first show of this window object.
    if (flag_FirstTime) {
        flag_FirstTime = false;
        askForCallsign();
    }
    // With the reset first, a column flag that the files do not set falls back to the reset rather
    // than to what the last show left; LoadCategoryFlags resets as well.
    clearCabrilloSettings(st_);
    layout_.columnsConfigured = false;

    QRect bounds;
    QString error;
    // A failed read is only traced; the window still opens with what header_ held before.
    if (!LoadCabrilloINIdata(cabrilloSettingsPath(st_), header_, &bounds, &error))
        trace_.showdebugline(QStringLiteral("Error"), error);
    // Without stored bounds, the window keeps its position and takes its size hint.
    if (bounds.isValid())
        placeOnScreen(this, bounds);
    else
        placeOnScreen(this, QRect(pos(), sizeHint()));
    if (!LoadCategoryFlags(st_, layout_, &error))
        trace_.showdebugline(QStringLiteral("Error"), error);
    // Operators is set after the window file is read, so a stored operator list is replaced by the
    // call on every show.
    header_.operators = st_.Mycall;
    showHeader();
}

void CabrilloWindow::askForCallsign()
{
    // The entry is nothing without the station's call; asked once, the operator may still
    // cancel and fill it in later.
    if (st_.Mycall != QLatin1String("CALLSIGN"))
        return;
    // Asked only while Mycall still holds the text "CALLSIGN". An accepted answer is stored
    // trimmed and in capitals; a blank answer or a cancel leaves Mycall as it is.
    if (dialogs_.AskQuestion(QStringLiteral("Your callsign is not entered"), QStringLiteral("Please enter it ?"), true,
                             st_.clinformation)
        && !dialogs_.answer().trimmed().isEmpty())
        st_.Mycall = dialogs_.answer().trimmed().toUpper();
}

void CabrilloWindow::showHeader()
{
    // showing_ covers the widget filling below; the texts set after it is cleared use setText,
    // which emits no textEdited.
    showing_ = true;
    QString score = header_.claimedScore;
    // A blank stored score is replaced in the box by the host's proposal, so the proposal is saved
    // as the score once the window closes.
    if (score.trimmed().isEmpty() && host_.proposedScore)
        score = host_.proposedScore();
    EditScore->setText(score);
    EditName->setText(header_.name);
    Editemailaddress->setText(header_.email);
    EditClub->setText(header_.club);
    EditLocation->setText(header_.location);
    QString CabrilloHeader::*addressParts[] = {&CabrilloHeader::address1, &CabrilloHeader::address2,
                                               &CabrilloHeader::city,     &CabrilloHeader::state,
                                               &CabrilloHeader::postcode, &CabrilloHeader::country};
    for (int i = 0; i < 6; ++i)
        address_[static_cast<size_t>(i)]->setText(header_.*addressParts[i]);
    for (int i = 0; i < 8; ++i)
        categories_[static_cast<size_t>(i)]->setEditText(header_.*kCategories[i].text);
    Memosoapbox->setPlainText(header_.soapbox.join(QLatin1Char('\n')));
    CheckBoxtest->setChecked(header_.testSubmission);

    SpinEdit1->setValue(st_.CabrilloFreqdigts);
    for (int i = 1; i <= 12; ++i) {
        req_[static_cast<size_t>(i)]->setChecked(layout_.req[static_cast<size_t>(i)]);
        positions_[static_cast<size_t>(i)]->setValue(st_.ColCabrillo[static_cast<size_t>(i)]);
    }
    SetEdit2();
    // The column colours come from the flags, which LoadCategoryFlags has made follow the "Req"
    // ticks.
    Setcolumncontrols();

    // Every header field is painted in the required colour first; colourRequired below repaints
    // those that have a Required box.
    setdefaultcolours(st_.clcabrilloreqnot, st_.clcabrilloreq);
    for (int i = 0; i < 13; ++i)
        required_[static_cast<size_t>(i)]->setChecked(st_.*kRequired[i].flag);
    showing_ = false;
    // toggled fires only on a change, so every box is repainted here whether or not setChecked
    // changed it.
    for (int i = 0; i < 13; ++i)
        colourRequired(i);

    Edit1->setText(st_.CabrillReferenceLine);
    // The file name is proposed anew from Mycall and the contest log on every show.
    Editcabrillofilename->setText(proposedCabrilloFileName(st_));
    EditMYGrid->setText(st_.Mygrid);
    EditMyCall->setText(st_.Mycall);
    EditOperators->setText(header_.operators);
    EditContest->setText(st_.ContestName);
}

void CabrilloWindow::collectHeader()
{
    header_.claimedScore = EditScore->text();
    header_.name = EditName->text();
    header_.email = Editemailaddress->text();
    header_.club = EditClub->text();
    header_.location = EditLocation->text();
    QString CabrilloHeader::*addressParts[] = {&CabrilloHeader::address1, &CabrilloHeader::address2,
                                               &CabrilloHeader::city,     &CabrilloHeader::state,
                                               &CabrilloHeader::postcode, &CabrilloHeader::country};
    for (int i = 0; i < 6; ++i)
        header_.*addressParts[i] = address_[static_cast<size_t>(i)]->text();
    for (int i = 0; i < 8; ++i)
        header_.*kCategories[i].text = categories_[static_cast<size_t>(i)]->currentText();
    const QString soap = Memosoapbox->toPlainText();
    // An empty soapbox becomes an empty list, because splitting an empty text would give one empty
    // entry.
    header_.soapbox = soap.isEmpty() ? QStringList() : soap.split(QLatin1Char('\n'));
    header_.operators = EditOperators->text();
    header_.testSubmission = CheckBoxtest->isChecked();
}

// ---------------------------------------------------------------------------------------------
// Colours

void CabrilloWindow::setdefaultcolours(Colour /*notRequired*/, Colour required)
{
    // Only the required colour is used here: every header field, address line and category box
    // starts in it.
    for (QWidget* w : std::initializer_list<QWidget*>{EditMyCall, EditScore, EditContest, EditName, Editemailaddress,
                                                      EditClub, EditLocation, EditOperators, EditMYGrid})
        setBackground(w, required);
    for (QLineEdit* e : address_)
        setBackground(e, required);
    for (QComboBox* c : categories_)
        setBackground(c, required);
}

void CabrilloWindow::colourRequired(int box)
{
    const Colour c = required_[static_cast<size_t>(box)]->isChecked() ? st_.clcabrilloreq : st_.clcabrilloreqnot;
    // Boxes 0 to 7 colour the category box with the same index.
    if (box < 8) {
        setBackground(categories_[static_cast<size_t>(box)], c);
        return;
    }
    switch (box) {
    case kAddressBox:
        // One box colours all six address lines.
        for (QLineEdit* e : address_)
            setBackground(e, c);
        break;
    case kClubBox: setBackground(EditClub, c); break;
    case kLocationBox: setBackground(EditLocation, c); break;
    case kOperatorsBox: setBackground(EditOperators, c); break;
    case kMyGridBox: setBackground(EditMYGrid, c); break;
    default: break;
    }
}

void CabrilloWindow::Setcolumncontrols()
{
    const auto colour = [this](bool on) { return on ? st_.clcabrilloreq : st_.clcabrilloreqnot; };
    // Frequency, mode, date, time, my call and DX call are coloured by their own flags.
    for (int i : {1, 2, 3, 4, 5, 9})
        setBackground(positions_[static_cast<size_t>(i)], colour(st_.*kColumns[i].flag));
    // Sent and received go in pairs: number with number, report with report, exchange with
    // exchange.
    const bool numbers = st_.FlagCabrilloTXnumber || st_.FlagCabrilloRXnumber;
    const bool reports = st_.FlagCabrilloTXreport || st_.FlagCabrilloRXReport;
    const bool exchanges = st_.FlagCabrilloTXexchange || st_.FlagCabrilloRXexchange;
    // With TX number on and RX number off, both number positions, 7 and 11, show the required
    // colour.
    for (auto [a, b, on] : {std::tuple{7, 11, numbers}, std::tuple{6, 10, reports}, std::tuple{8, 12, exchanges}}) {
        setBackground(positions_[static_cast<size_t>(a)], colour(on));
        setBackground(positions_[static_cast<size_t>(b)], colour(on));
    }
}

void CabrilloWindow::SetEdit2()
{
    Edit2->setText(layout_.columnsConfigured ? tr("Configured") : tr("Not configured"));
    setBackground(Edit2, layout_.columnsConfigured ? clcabrilloconfigured : clcabrilloconfiguredNot);
}

bool CabrilloWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Both a release and a double-click count as a click, and each one flips the mark.
    const bool click = event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick;
    if (click && watched == Edit2) {
        layout_.columnsConfigured = !layout_.columnsConfigured;
        SetEdit2();
    } else if (click && watched == EditMyCall) {
        EditOperators->setText(EditMyCall->text());
    }
    // The event is passed on, so the line edits keep their normal handling of the click.
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Writing

void CabrilloWindow::BitBtn1Click()
{
    // Cleared first, so an attempt that stops before the file is written leaves the file counted
    // as not written.
    flag_cabrillo_written = false;
    // The header is collected first, so the check and the file see the texts as they stand in the
    // window.
    collectHeader();
    if (Editcabrillofilename->text().trimmed().isEmpty()) {
        dialogs_.AskQuestion(kErrorTitle, QStringLiteral("Cabillo file not named"), false, st_.clError);
        return;
    }
    // What a contest's log robot would say, before the entry goes anywhere.
    const QStringList findings = checkCabrilloEntry(st_, header_, log_);
    // The first twelve findings go into the question and the rest are counted, while all of them
    // go to the trace; answering no leaves the file unwritten.
    if (!findings.isEmpty()) {
        QString text = QStringLiteral("The log checker would report %1 finding(s):\n").arg(findings.size());
        for (int i = 0; i < findings.size() && i < kFindingsShown; ++i)
            text += QStringLiteral("\n") + findings[i];
        if (findings.size() > kFindingsShown)
            text += QStringLiteral("\n... and %1 more (see the test panel)").arg(findings.size() - kFindingsShown);
        text += QStringLiteral("\n\nWrite the Cabrillo file anyway ?");
        for (const QString& finding : findings)
            trace_.showdebugline(kCabrilloTraceTag, QStringLiteral("Check: ") + finding);
        if (!dialogs_.AskQuestion(QStringLiteral("Cabrillo check"), text, false, st_.clinformation))
            return;
    }
    // The directory is made before the dialog opens in it.
    QDir().mkpath(st_.DirCabrilloFiles);
    // The name in the window is what the operator sees and may have changed: it is proposed.
    QString proposed = QFileInfo(Editcabrillofilename->text().trimmed()).fileName();
    // "MYCALL contest" becomes "MYCALL contest.log"; a name that ends in ".LOG" is left as it is.
    if (!proposed.endsWith(QLatin1String(".log"), Qt::CaseInsensitive))
        proposed += QStringLiteral(".log");
    const QString title = QStringLiteral("Save Cabrillo file as");
    bool cancelled = false;
    QString chosen;
    if (host_.chooseFile) {
        chosen = host_.chooseFile(title, st_.DirCabrilloFiles, proposed);
        // A null name from the host means cancelled; an empty but non-null name goes on to the
        // name check below.
        cancelled = chosen.isNull();
    } else {
        QFileDialog dialog(this, title, st_.DirCabrilloFiles, QStringLiteral("Cabrillo files (*.log)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(proposed);
        cancelled = dialog.exec() != QDialog::Accepted;
        if (!cancelled && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (cancelled)
        return;
    if (QFileInfo(chosen).fileName().trimmed().isEmpty()) {
        dialogs_.AskQuestion(kErrorTitle, QStringLiteral("Cabillo file not named"), false, st_.clError);
        return;
    }
    // Whatever folder the operator picked, the file goes to DirCabrilloFiles under the chosen file
    // name, and the box shows that name.
    Cabrillofilename = cabrilloTargetPath(st_, chosen);
    Editcabrillofilename->setText(QFileInfo(Cabrillofilename).fileName());
    if (QFileInfo::exists(Cabrillofilename)
        && !dialogs_.AskQuestion(kErrorTitle, QStringLiteral("Cabrillo fileFile exists Overwrite ?"), false,
                                 st_.clinformation))
        return;
    writeFile();
}

bool CabrilloWindow::writeFile()
{
    std::vector<CabrilloOmission> omitted;
    QString error;
    // A failed write is traced and reported, and flag_cabrillo_written stays false.
    if (!writeCabrilloFile(Cabrillofilename, st_, header_, log_, &omitted, &error)) {
        trace_.showdebugline(QStringLiteral("Error"), error);
        dialogs_.AskQuestion(kErrorTitle, QStringLiteral("The Cabrillo file was not written: ") + error, false,
                             st_.clError);
        return false;
    }
    // The debug window shows what went into the file, with the rulers for lining up columns.
    const QStringList lines = cabrilloFileLines(st_, header_, log_);
    const QStringList header = cabrilloHeaderLines(st_, header_);
    for (int i = 0; i < lines.size(); ++i) {
        // The rulers go in just before the first QSO line, at the index where the header ends, and
        // only when Flag_debug is set.
        if (i == header.size() && st_.Flag_debug)
            for (const QString& ruler : cabrilloDebugLines(st_))
                trace_.showdebugline(kCabrilloTraceTag, ruler);
        trace_.showdebugline(kCabrilloTraceTag, lines[i]);
    }
    flag_cabrillo_written = true;
    QString text = QStringLiteral("Cabrillo file saved");
    if (!omitted.empty())
        text += QStringLiteral(" (%1 QSO(s) without a call left out)").arg(omitted.size());
    dialogs_.AskQuestion(kErrorTitle, text, false, st_.clinformation);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Closing

void CabrilloWindow::BitBtnCloseClick()
{
    // Asked only when the last Create did not end in a written file, or when none was tried. The
    // window closes whatever the Create does.
    if (!flag_cabrillo_written
        && dialogs_.AskQuestion(QStringLiteral("Cabrillo file not created"), QStringLiteral("Create it ?"), false,
                                st_.clinformation))
        BitBtn1Click();
    close();
}

void CabrilloWindow::BitBtnCancelClick()
{
    // Cancel closes the window too, and closeEvent saves the settings, so the edits are kept
    // either way.
    close();
}

void CabrilloWindow::closeEvent(QCloseEvent* event)
{
    // Every close, by button or by the window system, saves both files.
    saveSettings();
    QWidget::closeEvent(event);
}

void CabrilloWindow::saveSettings()
{
    // The header is read from the widgets again, so texts typed since the last Create are saved
    // too.
    collectHeader();
    QString error;
    if (!WriteCabrilloINIdata(cabrilloSettingsPath(st_), header_, geometry(), &error)) {
        trace_.showdebugline(QStringLiteral("Error"), error);
        dialogs_.AskQuestion(kErrorTitle, QStringLiteral("Saving the Cabrillo settings: ") + error, false, st_.clError);
    }
    // The contest layout is saved even when the window file failed, and each failure is reported
    // on its own.
    if (!SaveCategoryFlags(st_, layout_, &error)) {
        trace_.showdebugline(QStringLiteral("Error"), error);
        dialogs_.AskQuestion(kErrorTitle, QStringLiteral("Saving the contest's Cabrillo layout: ") + error, false,
                             st_.clError);
    }
}

} // namespace qeb
