// The program's command line, read with Qt's parser. Every option is declared once, in the
// table in command_line.cpp, and --help lists it; the help also tells where the Heron module is
// looked for and which environment variables set up the simulated cameras.
#pragma once

#include "naming/session.h"
#include "remote/api_address.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class CommandLine {
  public:
    CommandLine();

    // The arguments as main receives them, the program's name first.
    static QStringList fromMain(int argc, char** argv);

    // Reads the arguments before the application object exists, so that no display is needed:
    // prints the help or the version to standard output and returns the exit code 0 when they
    // ask for one; nothing when the program should start. Arguments that the toolkit takes
    // (such as -platform) are not judged here.
    std::optional<int> answerInformationRequest(const QStringList& arguments);

    // Reads the arguments that the application object left after taking the toolkit's own:
    // names an unknown option or an unexpected argument on standard error and returns the exit
    // code 1; nothing when every argument is known.
    std::optional<int> rejectUnknownArguments(const QStringList& arguments);

    // Whether the arguments ask for --headless (known once the arguments have been read).
    bool headless() const;
    // Where the remote API listens: --api, or the default of --headless; nothing when no API is
    // asked for. An address that is not valid, or not allowed, is named on standard error with
    // the exit code 1. Remote clients allowed, a warning is printed.
    std::optional<int> readApiAddress(std::optional<remote::ApiAddress>& address);

    // After rejectUnknownArguments: --folder and --name-template replace the session's folder
    // and template for this run. A folder that cannot be written into, or a template that is
    // refused, is named on standard error with the reason and gives the exit code 1. With
    // --desktop a session without a folder gets the desktop's pictures folder.
    std::optional<int> applySessionOptions(naming::Session& session);

    // After rejectUnknownArguments: started from the desktop's menu (--desktop).
    bool desktopStart() const;

    // The text of --help: usage, options, the Heron module search, the simulated cameras.
    QString helpText() const;
    // The text of --version: the program's name and version.
    static QString versionText();

  private:
    static int refuse(const char* option, const std::string& problem);

    QCommandLineParser parser_;
};
