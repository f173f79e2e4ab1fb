// SequenceDialog: the "Sequence" window of the main window. The interval (period from one
// shot's start to the next, a count or until stopped, a start delay, to the PC or to the
// camera's card) and the bracket (3, 5, 7 or 9 shots at 1/3 to 3 EV around the compensation
// in force); Start and Stop; while a sequence runs, "12 / 200, next in 3.4 s", the last
// picture and its name; at the end the summary. Shows sequences started elsewhere (the
// remote API) too. Its values are remembered across runs. UI thread only.
#pragma once

#include "sequence_settings.h"

#include <QWidget>

class ProgramSettings;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace control {
class SequenceEngine;
struct SequencePicture;
struct SequenceSummary;
} // namespace control

class SequenceDialog : public QWidget {
    Q_OBJECT

  public:
    // settings (or none) remember the values.
    SequenceDialog(control::SequenceEngine& sequence, ProgramSettings* settings,
                   QWidget* parent = nullptr);

    void StartClick();
    void StopClick();

  private:
    void buildFields();
    void buildProgress();
    void showFields(const SequenceFields& fields);
    SequenceFields fields() const;
    void showStatus();
    void showPicture(const control::SequencePicture& picture);
    void showSummary(const control::SequenceSummary& summary);
    // A picture's file as the window reads it: in the sequence's folder.
    QString picturePath(const QString& name) const;

    control::SequenceEngine& sequence_;
    ProgramSettings* settings_;
    QDoubleSpinBox* period_;
    QSpinBox* count_;
    QCheckBox* untilStopped_;
    QDoubleSpinBox* delay_;
    QRadioButton* toPc_;
    QRadioButton* toCard_;
    QCheckBox* bracket_;
    QComboBox* bracketShots_;
    QComboBox* bracketStep_;
    QPushButton* start_;
    QPushButton* stop_;
    QLabel* message_;
    QLabel* progress_;
    QLabel* picture_;
    QLabel* pictureName_;
    QLabel* summary_;
    QTimer* ticker_;
};
