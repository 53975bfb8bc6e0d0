// Accelerators 128: Ctrl+O opens a file; F6 and Shift+F6 move between panes.
#include "res/resource.h"
#include "res/resource_table.h"

namespace res {

std::map<UINT, std::vector<afx::Accelerator>> Accelerators()
{
    using namespace afx;
    return {
        {IDR_MAINFRAME,
         {
             {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
             {FVIRTKEY, VK_F6, ID_NEXT_PANE},
             {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},
         }},
    };
}

} // namespace res
