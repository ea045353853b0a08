#include "logbook/LogSort.h"

#include "core/LogGrid.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>
#include <vector>

namespace qeb {

namespace {

QString sortText(const LogGrid& grid, int r, int column)
{
    qsizetype length = grid.cellView(column, r).size() + 1;
    for (int c = 0; c < kLogColumnCount; ++c)
        length += grid.cellView(c, r).size() + 1;
    QString key;
    key.reserve(length);
    key += grid.cellView(column, r);
    key += QLatin1Char('@');
    for (int c = 0; c < kLogColumnCount; ++c) {
        key += grid.cellView(c, r);
        key += QLatin1Char('\n');
    }
    return key;
}

// Sorts the positions 0 .. keys.size()-1 by their keys; equal keys keep their order.
template <typename Key, typename Less>
std::vector<int> orderOf(const std::vector<Key>& keys, Less less)
{
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return less(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]); });
    return order;
}

} // namespace

void SortStringGrid(LogGrid& grid, int column, const QLocale& locale)
{
    if (column < 0 || column >= kLogColumnCount)
        return;
    const int first = 1;
    const int count = grid.RowCount() - 2;

    // Each key is built and reduced once; the sort then compares the reduced forms only. The
    // collator has no case-insensitive reduced form for the C locale (it compares code units
    // there), so that locale gets case-folded text compared the same way.
    std::vector<int> order;
    if (locale.language() == QLocale::C) {
        std::vector<QString> keys;
        keys.reserve(static_cast<size_t>(std::max(count, 0)));
        for (int r = first; r < first + count; ++r)
            keys.push_back(sortText(grid, r, column).toCaseFolded());
        order = orderOf(keys, [](const QString& a, const QString& b) { return a < b; });
    } else {
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(false);
        collator.setIgnorePunctuation(false);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(static_cast<size_t>(std::max(count, 0)));
        for (int r = first; r < first + count; ++r)
            keys.push_back(collator.sortKey(sortText(grid, r, column)));
        order = orderOf(keys, [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    }
    for (int& position : order)
        position += first;
    grid.reorderQsoRows(order);
}

} // namespace qeb
