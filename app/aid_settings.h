// The live-view aids remembered across runs in the program's settings, group "LiveViewAids":
// which are on, the peaking colour and sensitivity, the grid and the onion skin's share. A value
// that is missing or not one the aids know is taken from the defaults. UI thread only.
#pragma once

#include "live_view_aids.h"

class ProgramSettings;

struct RememberedAids {
    aids::AidSettings settings;
    int onionShare = aids::OnionSkin::kDefaultShare;
};

RememberedAids rememberedAids(const ProgramSettings& settings);
void rememberAids(ProgramSettings& settings, const RememberedAids& aids);
