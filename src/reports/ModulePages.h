#pragma once
// The module pages of the printed application: one page per module but the
// GJH modules, in module-list order, with the module's identity and the
// connection diagram of its type (the module as a grey box with a cell for
// every connector pin, the pin's function and connector, and the name of the
// channel that uses it).

namespace vexa {

class TApplInfo;
class TModule;
class TPrintCanvas;

// The number of pages PrintModulePages prints: one per module but GJH.
int CountModulePages(const TApplInfo& applInfo);
void PrintModulePages(const TApplInfo& applInfo, TPrintCanvas& canvas, int& pageCounter, int totalPages);
// One page: the header titled with the module's full caption, serial number
// and versions, then the diagram of its type (HVB and GJH have none).
void PrintModulePage(const TApplInfo& applInfo, const TModule& module, TPrintCanvas& canvas, int& pageCounter,
                     int totalPages);

} // namespace vexa
