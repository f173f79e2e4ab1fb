// Sequences: the "Sequence" button opens the dialog, made at the first click.
#include "sequence_dialog.h"
#include "tform1.h"

void TForm1::SequenceClick() {
    if (sequenceDialog_ == nullptr)
        sequenceDialog_ = new SequenceDialog(control_->sequence(), sequenceSettings_, this);
    sequenceDialog_->show();
    sequenceDialog_->raise();
    sequenceDialog_->activateWindow();
}
