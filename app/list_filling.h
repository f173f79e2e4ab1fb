// Filling a drop-down list without running its change handler, then selecting the
// camera's current entry, which runs the handler as a user's choice would.
#pragma once

class QComboBox;
class QString;

// Empties the list; no handler runs.
void emptyList(QComboBox* list);
// Adds an entry at the end; no handler runs and no entry becomes selected.
void appendEntry(QComboBox* list, const QString& text);
// Selects the entry (-1 or a position past the end: none). The change handler runs when
// this moves the selection to an existing entry.
void selectEntry(QComboBox* list, int index);
