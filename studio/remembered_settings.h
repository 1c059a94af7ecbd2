#pragma once

#include <QSettings>

#include "option_texts.h"

namespace talvor {

// The panel's texts as the studio keeps them between starts; what is missing or
// unreadable comes back as the default.
OptionTexts loadOptionTexts(QSettings& store);
void saveOptionTexts(QSettings& store, const OptionTexts& texts);

}  // namespace talvor
