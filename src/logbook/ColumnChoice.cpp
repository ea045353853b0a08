/*
 * Turns the "Columns visible" menu into data. columnItems pairs each menu item with its grid
 * columns, the widths they get when shown, and a pointer to the state's visibility switch. Widths
 * come from the DF settings in the state or are fixed numbers, and the list is rebuilt on each
 * call, so it reflects the state at that moment. columnPassOrder names the same items in a
 * different order. applyColumnItem turns one tick into the widths for the caller to set on the
 * grid.
 */
#include "logbook/ColumnChoice.h"

#include "core/LogGrid.h"
#include "core/SharedState.h"

namespace qeb {

QList<ColumnItem> columnItems(const SharedState& st)
{
    using S = SharedState;
    // Items with a nullptr switch change only widths. Contest and QSO end time each cover two
    // columns with fixed widths (35/35 and 29/62). Points has no column and no switch, so applying
    // it returns an empty list and changes nothing.
    return {
        {QStringLiteral("Band1"), QStringLiteral("Band"), {{Colband, st.DFcolband}}, &S::widthband},
        {QStringLiteral("Comments1"), QStringLiteral("Comments"), {{Colcomments, st.DFcolcomments}}, &S::widthcomments},
        {QStringLiteral("Contest1"), QStringLiteral("Contest exchange"), {{colSrx, 35}, {colstx, 35}}, nullptr},
        {QStringLiteral("Frequency1"), QStringLiteral("Frequency"), {{colfreq, st.DFcolfreq}}, &S::widthfreq},
        {QStringLiteral("Grid1"), QStringLiteral("Grid"), {{Colgrid, st.DFcolgrid}}, &S::widthgrid},
        {QStringLiteral("IOTA1"), QStringLiteral("IOTA"), {{coliota, st.DFcoliota}}, &S::widthiota},
        {QStringLiteral("Name1"), QStringLiteral("Name"), {{ColName, st.DFcolname}}, &S::widthname},
        {QStringLiteral("Points1"), QStringLiteral("Points"), {}, nullptr},
        {QStringLiteral("Power1"), QStringLiteral("Power"), {{ColPower, st.DFcolpower}}, &S::widthpower},
        {QStringLiteral("Mycall1"), QStringLiteral("My call"), {{colmycall, st.DFcolmycall}}, nullptr},
        {QStringLiteral("MyGrid1"), QStringLiteral("My grid"), {{colmygrid, st.DFcolmygrid}}, nullptr},
        {QStringLiteral("QTH1"), QStringLiteral("QTH"), {{colqth, st.DFcolQTH}}, &S::widthqth},
        {QStringLiteral("Satname1"), QStringLiteral("Sat name"), {{colsatname, st.DFcolsatname}}, &S::widthsatname},
        {QStringLiteral("Sig1"), QStringLiteral("Sig"), {{ColSig, st.DFcolsig}}, &S::widthpark},
        {QStringLiteral("Siginfo1"), QStringLiteral("Sig info"), {{ColSigInfo, st.DFcolsiginfo}}, &S::widthSpecificpark},
        {QStringLiteral("State1"), QStringLiteral("State"), {{colstate, st.DFcolstate}}, &S::widthstate},
        {QStringLiteral("Submode1"), QStringLiteral("Submode"), {{colsubmode, st.DFcolsubmode}}, nullptr},
        {QStringLiteral("QSOendtime1"), QStringLiteral("QSO end time"), {{coltimeoff, 29}, {coldateoff, 62}}, nullptr},
        {QStringLiteral("Debug1"), QStringLiteral("Debug"), {{Coldebug, 20}}, &S::widthdebug},
    };
}

const QStringList& columnPassOrder()
{
    // A function-local static, built once on first use. It names exactly the 19 items of
    // columnItems, in a different order, with Points and QSO end time near the end.
    static const QStringList order = {
        QStringLiteral("Power1"),   QStringLiteral("Grid1"),    QStringLiteral("Band1"),      QStringLiteral("IOTA1"),
        QStringLiteral("Name1"),    QStringLiteral("Comments1"), QStringLiteral("Frequency1"), QStringLiteral("Mycall1"),
        QStringLiteral("Submode1"), QStringLiteral("MyGrid1"),  QStringLiteral("Satname1"),   QStringLiteral("Contest1"),
        QStringLiteral("State1"),   QStringLiteral("Sig1"),     QStringLiteral("Siginfo1"),   QStringLiteral("QTH1"),
        QStringLiteral("Debug1"),   QStringLiteral("Points1"),  QStringLiteral("QSOendtime1"),
    };
    return order;
}

QList<ColumnWidth> applyColumnItem(const ColumnItem& item, bool checked, SharedState& st)
{
    // The switch follows the tick in both directions; items without a switch skip this.
    if (item.flag)
        st.*item.flag = checked;
    // The item's widths are copied and zeroed when unticked. A hidden Contest item returns
    // {colSrx,0},{colstx,0}, while a ticked one keeps its 35s.
    QList<ColumnWidth> widths = item.columns;
    for (ColumnWidth& w : widths)
        if (!checked)
            w.width = 0;
    return widths;
}

bool defaultColumnTick(const QString& objectName)
{
    // Any other name, an unknown one included, comes back true.
    return objectName != QLatin1String("Comments1") && objectName != QLatin1String("Frequency1");
}

} // namespace qeb
