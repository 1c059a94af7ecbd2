#pragma once

#include <QSettings>

#include "option_texts.h"

namespace talvor {

// The panel's texts as the studio keeps them between starts; what is missing or
// unreadable comes back as in `defaults` (the studio's first start: Sheet parts).
OptionTexts loadOptionTexts(QSettings& store, const OptionTexts& defaults = {});
void saveOptionTexts(QSettings& store, const OptionTexts& texts);

}  // namespace talvor
