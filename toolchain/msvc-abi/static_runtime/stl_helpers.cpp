// The registry of the locale facets that the module creates, which a cl
// build takes from msvcprt.lib's static objects: it frees them when the
// module unloads. (Its source there needs the runtime's internal headers.)
#include <stdlib.h>

#include <xfacet>

namespace {
struct FacetNode {
    FacetNode* next;
    std::_Facet_base* facet;
};
FacetNode* facets = nullptr;

void __cdecl freeFacets() {
    while (facets != nullptr) {
        FacetNode* node = facets;
        facets = node->next;
        delete node->facet->_Decref();
        delete node;
    }
}
}  // namespace

namespace std {
// Called under the locale lock (_Lockit) by use_facet.
void __cdecl _Facet_Register(_Facet_base* facet) {
    if (facets == nullptr) atexit(freeFacets);
    facets = new FacetNode{facets, facet};
}
}  // namespace std
