// What a sequence did: each slot (taken, or skipped and why, and how late its first shot
// started), each picture with its compensation and file, how it ended; as a JSON document for
// the summary file and the remote API, and as a few lines for the window.
#pragma once

#include "command_types.h"
#include "sequence_plan.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace control {

struct SequencePicture {
    int slot = 0;
    // The compensation it was shot with, in thirds of an EV (absolute, not the bracket offset).
    int exposureThirds = 0;
    // Empty for a picture that stayed on the camera card.
    SavedFile file;
};

struct SlotRecord {
    int slot = 0;
    bool taken = false;
    // Why it was skipped: "overrun", "camera busy", "capture error"...
    QString reason;
    // Milliseconds from the slot's time to its first shot's start; -1 when none started.
    double lateMs = -1;
};

struct SequenceSummary {
    enum class Ending { Running, Completed, Stopped, Closed };

    SequencePlan plan;
    QString camera;
    // Where the pictures on the PC and the summary file go; empty: the working directory.
    QString folder;
    QDateTime started;
    QDateTime ended;
    Ending ending = Ending::Running;
    QList<SlotRecord> slotRecords;
    QList<SequencePicture> pictures;
    // Warnings of the plan's check and anything that went wrong besides the slotRecords.
    QStringList notes;
    // The summary file beside the pictures, once written; empty when it could not be.
    QString file;

    int taken() const;
    int skipped() const;
    // Skipped slotRecords by reason.
    QMap<QString, int> skippedBecause() const;
    QJsonObject toJson() const;
    // "Sequence completed: 20 of 20 taken ..." with the skips and where the summary went.
    QString text() const;
};

QString endingName(SequenceSummary::Ending ending);

} // namespace control
