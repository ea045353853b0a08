// The call info panel beside the prior contacts: the typed call's country and heading, whether
// the QSO would bring a new multiplier, the check-partial and n+1 lists, and the rate and score.
// It only shows what it is given; MainWindowLookup.cpp feeds it.
#pragma once

#include "contest/Multipliers.h"
#include "core/Colour.h"
#include "lookup/CallInfo.h"

#include <QGroupBox>

#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace qeb {

class CallInfoPanel final : public QGroupBox {
    Q_OBJECT
public:
    explicit CallInfoPanel(QWidget* parent = nullptr);

    struct Colours {
        Colour duplicate = 0; // a listed call that would be a duplicate now
        Colour inLog = 0;     // a listed call that is in the log
        Colour newMultiplier = 0;
    };
    void setColours(const Colours& colours) { colours_ = colours; }

    struct Listed {
        CallMatch match;
        bool duplicate = false;
    };
    // What the panel shows for the call being typed; an empty call empties it.
    void showCall(const QString& call, const CountryTexts& country, const MultiplierHint& hint, const QString& band,
                  const std::vector<Listed>& partial, const std::vector<Listed>& nPlusOne);
    void showRate(const QString& rate, const QString& score);
    // What could not be read of the reference files (shown until they are read again).
    void showProblem(const QString& text);

    // Alt+1 .. Alt+9 choose from the check-partial list, Ctrl+1 .. Ctrl+9 from the n+1 list;
    // the entries carry their number while they can be chosen so.
    QString partialCall(int number) const;
    QString nPlusOneCall(int number) const;

signals:
    void callChosen(const QString& call);

private:
    void fill(QListWidget* list, const std::vector<Listed>& calls);
    static QString callOf(const QListWidget* list, int number);

    QLabel* LabelCountry;
    QLabel* LabelHeading;
    QLabel* LabelMultiplier;
    QListWidget* ListBoxCheckPartial;
    QListWidget* ListBoxNPlusOne;
    QLabel* LabelRate;
    QLabel* LabelScore;
    QLabel* LabelProblem;
    Colours colours_;
};

} // namespace qeb
