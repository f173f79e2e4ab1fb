/*
 * Loads and stores the naming session in the settings' "session" group under three keys. A stored
 * template is parsed again on load, and storing saves at once.
 */
#include "session_settings.h"

#include "platform/debug_output.h"
#include "program_settings.h"

namespace {

const QString kGroup = QStringLiteral("session");
const QString kFolder = QStringLiteral("folder");
const QString kTemplate = QStringLiteral("nameTemplate");
const QString kKeepOnCamera = QStringLiteral("keepOnCamera");

} // namespace

naming::Session rememberedSession(const ProgramSettings& settings) {
    naming::Session session;
    // A missing folder key leaves the session's default folder.
    if (const std::optional<QString> folder = settings.text(kGroup, kFolder))
        session.folder = folder->toStdString();
    if (const std::optional<QString> text = settings.text(kGroup, kTemplate);
        text && !text->isEmpty()) {
        std::string error;
        session.nameTemplate = naming::FileNameTemplate::parse(text->toStdString(), error);
        if (!session.nameTemplate)
            platform::debugPrintf("remembered name template '%s' ignored: %s\n", qPrintable(*text),
                                  error.c_str());
    }
    // A missing or unreadable switch reads as off.
    session.keepOnCamera = settings.flag(kGroup, kKeepOnCamera).value_or(false);
    return session;
}

void rememberSession(ProgramSettings& settings, const naming::Session& session) {
    settings.setValue(kGroup, kFolder, QString::fromStdString(session.folder.string()));
    settings.setValue(kGroup, kTemplate,
                      session.nameTemplate ? QString::fromStdString(session.nameTemplate->text())
                                           : QString());
    settings.setValue(kGroup, kKeepOnCamera, session.keepOnCamera);
    settings.save();
}
