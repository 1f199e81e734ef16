// type_info's destructor and its table (??_7type_info@@6B@), which every
// type descriptor that the compiler emits points at; and the module's list
// of the undecorated names that name() makes.
#include <windows.h>

#include <typeinfo>

#include "runtime_internal.h"

// vcruntime140 keeps the names on an interlocked singly linked list.
struct __type_info_node {
    SLIST_HEADER header;
};
__type_info_node __type_info_root_node{};

extern "C" _VCRTIMP void __cdecl __std_type_info_destroy_list(__type_info_node* root);

type_info::~type_info() noexcept {}

// clang emits no table for type_info, whose destructor is its key function:
// a one-slot table (the deleting destructor) under the name that cl's
// descriptors use. The compiler creates type descriptors statically and
// never deletes one; the slot is there for the table's shape.
namespace {
void* __thiscall deleteTypeInfo(type_info* self, unsigned int flags) {
    self->~type_info();
    if (flags & 1) ::operator delete(self);
    return self;
}
}  // namespace
extern "C" const void* const vorn_type_info_vftable[1] = {
    reinterpret_cast<const void*>(&deleteTypeInfo)};
#pragma comment(linker, "/alternatename:??_7type_info@@6B@=_vorn_type_info_vftable")

extern "C" void __cdecl vorn_runtime_release_type_names(void) {
    __std_type_info_destroy_list(&__type_info_root_node);
}
