/*
 * Turns the sequence engine's status and summary, and each picture of a sequence, into the JSON
 * the API sends in its answers and events.
 */
#include "sequence_json.h"

namespace remote {

QJsonObject sequenceStateJson(const control::SequenceEngine& sequence) {
    const control::SequenceStatus status = sequence.status();
    // A planned count of 0 is sent as null, and an empty nextIn is sent as null rather than a
    // number.
    QJsonObject state{
        {QStringLiteral("running"), status.running},
        {QStringLiteral("stopping"), status.stopping},
        {QStringLiteral("done"), status.done},
        {QStringLiteral("planned"), status.planned == 0 ? QJsonValue() : status.planned},
        {QStringLiteral("taken"), status.taken},
        {QStringLiteral("skipped"), status.skipped},
        {QStringLiteral("next_in"), status.nextIn ? QJsonValue(*status.nextIn) : QJsonValue()},
        {QStringLiteral("last_file"), status.lastFile},
        {QStringLiteral("last_ev"), status.lastExposure},
    };
    const control::SequenceSummary& summary = sequence.summary();
    // The summary is added only when both agree: the status is not running, and the summary's
    // ending is something other than Running.
    if (!status.running && summary.ending != control::SequenceSummary::Ending::Running) {
        state.insert(QStringLiteral("summary"), summary.toJson());
        // summary_file goes with the summary, so a client sees both or neither.
        state.insert(QStringLiteral("summary_file"), summary.file);
    }
    return state;
}

QJsonObject sequencePictureJson(const control::SequencePicture& picture) {
    QJsonObject json{{QStringLiteral("slot"), picture.slot},
                     {QStringLiteral("ev"), picture.exposureThirds / 3.0}};
    // The name is added only when the picture's file has one.
    if (!picture.file.name.isEmpty())
        json.insert(QStringLiteral("name"), picture.file.name);
    return json;
}

} // namespace remote
