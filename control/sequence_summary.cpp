/*
 * Turns a finished or running sequence into the JSON document for the summary file and the remote
 * API, and into the few lines the window shows. toJson builds one object per slot record and per
 * picture with the helpers below, then adds the plan, the two times, the ending and the counts.
 * text gives a headline, one line per skip reason, the notes and where the summary went. Both
 * count taken and skipped slots from slotRecords alone, so a bracketed plan reports more pictures
 * than taken slots.
 */
#include "sequence_summary.h"

#include "exposure_names.h"

#include <QJsonArray>
#include <algorithm>

namespace control {

namespace {

// Durations go out in seconds, so a 1500 ms period is written as 1.5; count is JSON null for a
// plan that runs until stopped.
QJsonObject planJson(const SequencePlan& plan) {
    QJsonObject json{
        {QStringLiteral("period"), plan.period.count() / 1000.0},
        {QStringLiteral("count"), plan.untilStopped() ? QJsonValue() : QJsonValue(plan.count)},
        {QStringLiteral("delay"), plan.delay.count() / 1000.0},
        {QStringLiteral("target"),
         plan.target == ShotTarget::Pc ? QStringLiteral("pc") : QStringLiteral("card")}};
    // The bracket object appears only for a bracketed plan; its step is kept in thirds, so 3
    // thirds is written as 1.0 and 1 third as 0.333.
    if (plan.bracketed())
        json.insert(QStringLiteral("bracket"),
                    QJsonObject{{QStringLiteral("shots"), plan.bracketShots},
                                {QStringLiteral("step"), plan.bracketStepThirds / 3.0}});
    return json;
}

QJsonObject slotJson(const SlotRecord& slot) {
    QJsonObject json{{QStringLiteral("slot"), slot.slot}, {QStringLiteral("taken"), slot.taken}};
    // A reason is written only for a skipped slot, but late_ms can appear on a skipped slot too
    // when its first shot started before the slot failed.
    if (!slot.taken)
        json.insert(QStringLiteral("reason"), slot.reason);
    if (slot.lateMs >= 0)
        json.insert(QStringLiteral("late_ms"), slot.lateMs);
    return json;
}

// Compensation is given both as a number (-2 thirds becomes -0.667) and as the text exposureName
// makes of the same thirds.
QJsonObject pictureJson(const SequencePicture& picture) {
    QJsonObject json{{QStringLiteral("slot"), picture.slot},
                     {QStringLiteral("ev"), picture.exposureThirds / 3.0},
                     {QStringLiteral("ev_text"), exposureName(picture.exposureThirds)}};
    // A picture left on the camera card has an empty file name, so it gets no name, size or hash
    // fields.
    if (!picture.file.name.isEmpty()) {
        json.insert(QStringLiteral("name"), picture.file.name);
        json.insert(QStringLiteral("size"), picture.file.size);
        // The digest is written as lowercase hex, the default of QByteArray::toHex.
        json.insert(QStringLiteral("sha256"), QString::fromLatin1(picture.file.sha256.toHex()));
    }
    return json;
}

QString dateText(const QDateTime& time) {
    // An invalid time, such as the end of a sequence still running, becomes an empty string rather
    // than null.
    return time.isValid() ? time.toString(Qt::ISODateWithMs) : QString();
}

} // namespace

QString endingName(SequenceSummary::Ending ending) {
    switch (ending) {
    case SequenceSummary::Ending::Running:
        return QStringLiteral("running");
    case SequenceSummary::Ending::Completed:
        return QStringLiteral("completed");
    case SequenceSummary::Ending::Stopped:
        return QStringLiteral("stopped");
    case SequenceSummary::Ending::Closed:
        return QStringLiteral("closed");
    }
    // Reached only for a value outside the enum.
    return QString();
}

int SequenceSummary::taken() const {
    return static_cast<int>(std::count_if(slotRecords.begin(), slotRecords.end(),
                                          [](const SlotRecord& slot) { return slot.taken; }));
}

int SequenceSummary::skipped() const {
    // Every record that is not taken counts as skipped, overrun records included, so taken plus
    // skipped is always the number of records.
    return static_cast<int>(slotRecords.size()) - taken();
}

QMap<QString, int> SequenceSummary::skippedBecause() const {
    // QMap keeps reasons sorted by their text, so the window lists them alphabetically.
    QMap<QString, int> reasons;
    for (const SlotRecord& slot : slotRecords)
        if (!slot.taken)
            ++reasons[slot.reason];
    return reasons;
}

QJsonObject SequenceSummary::toJson() const {
    QJsonArray slotList;
    for (const SlotRecord& slot : slotRecords)
        slotList.append(slotJson(slot));
    QJsonArray pictureList;
    for (const SequencePicture& picture : pictures)
        pictureList.append(pictureJson(picture));
    QJsonObject reasons;
    const QMap<QString, int> because = skippedBecause();
    for (auto reason = because.begin(); reason != because.end(); ++reason)
        reasons.insert(reason.key(), reason.value());
    return QJsonObject{
        {QStringLiteral("camera"), camera},
        {QStringLiteral("folder"), folder},
        {QStringLiteral("plan"), planJson(plan)},
        {QStringLiteral("started"), dateText(started)},
        {QStringLiteral("ended"), dateText(ended)},
        {QStringLiteral("ending"), endingName(ending)},
        {QStringLiteral("planned"), plan.untilStopped() ? QJsonValue() : QJsonValue(plan.count)},
        {QStringLiteral("taken"), taken()},
        {QStringLiteral("skipped"), skipped()},
        {QStringLiteral("skipped_because"), reasons},
        {QStringLiteral("notes"), QJsonArray::fromStringList(notes)},
        {QStringLiteral("slots"), slotList},
        {QStringLiteral("pictures"), pictureList}};
}

QString SequenceSummary::text() const {
    QStringList lines;
    // Without a planned count the headline uses the slots recorded so far: stopped after 12 slots
    // with 2 skipped reads "Sequence stopped: 10 of 12 taken".
    const QString planned =
        plan.untilStopped() ? QString::number(slotRecords.size()) : QString::number(plan.count);
    lines << QStringLiteral("Sequence %1: %2 of %3 taken, %4 pictures.")
                 .arg(endingName(ending))
                 .arg(taken())
                 .arg(planned)
                 .arg(pictures.size());
    const QMap<QString, int> because = skippedBecause();
    for (auto reason = because.begin(); reason != because.end(); ++reason)
        lines << QStringLiteral("Skipped (%1): %2").arg(reason.key()).arg(reason.value());
    // The notes follow the skip lines, one per line.
    lines << notes;
    lines << (file.isEmpty() ? QStringLiteral("No summary file was written.")
                             : QStringLiteral("Summary: %1").arg(file));
    return lines.join(QLatin1Char('\n'));
}

} // namespace control
