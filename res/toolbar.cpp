// Tool bar 128: Open, then Play All, Stop All and About, drawn from bitmap 128.
#include "afx/styles.h"
#include "res/resource.h"
#include "res/resource_table.h"

namespace res {

std::map<UINT, afx::ToolBarResource> ToolBars()
{
    return {
        {IDR_MAINFRAME, {16, 15, {ID_FILE_OPEN, ID_SEPARATOR, ID_SOUND_PLAYALL, ID_SOUND_STOPALL, ID_APP_ABOUT}}},
    };
}

} // namespace res
