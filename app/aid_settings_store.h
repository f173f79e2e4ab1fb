// Remembers the live-view aids across runs: which are on, the peaking colour and sensitivity,
// the grid and the onion skin's share, in the group "LiveViewAids" of the program's settings
// file (camera-remote/camera-remote.conf in the user's configuration folder). A value that is
// missing or not one the aids know is taken from the defaults. UI thread only.
#pragma once

#include "live_view_aids.h"

#include <QString>

struct RememberedAids {
    aids::AidSettings settings;
    int onionShare = aids::OnionSkin::kDefaultShare;
};

class AidSettingsStore {
  public:
    // The user's settings file.
    AidSettingsStore();
    // The settings file at that path.
    explicit AidSettingsStore(QString path);

    RememberedAids load() const;
    void save(const RememberedAids& aids) const;

  private:
    QString path_;
};
