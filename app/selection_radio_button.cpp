/*
 * nextCheckState does nothing, so a click leaves the checked state unchanged.
 */
#include "selection_radio_button.h"

SelectionRadioButton::SelectionRadioButton(QWidget* parent) : QRadioButton(parent) {}

void SelectionRadioButton::nextCheckState() {}
