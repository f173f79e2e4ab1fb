/*
 * Fills QComboBox entries with its signals blocked, so only selectEntry reaches the change
 * handler.
 */
#include "list_filling.h"

#include <QComboBox>
#include <QSignalBlocker>

void emptyList(QComboBox* list) {
    const QSignalBlocker blocker(list);
    list->clear();
}

void appendEntry(QComboBox* list, const QString& text) {
    const QSignalBlocker blocker(list);
    // addItem selects the first entry of an empty list, so the earlier selection is put back.
    const int selected = list->currentIndex();
    list->addItem(text);
    list->setCurrentIndex(selected);
}

void selectEntry(QComboBox* list, int index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}
