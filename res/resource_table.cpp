// The program's resource table, assembled once from its parts.
#include "res/resource_table.h"

namespace res {

const afx::ResourceTable& CorvaleResources()
{
    static const afx::ResourceTable table{
        Strings(), Menus(), Accelerators(), ToolBars(), Bitmaps(), Icons(), Dialogs(), Version(), Desktop(),
    };
    return table;
}

} // namespace res
