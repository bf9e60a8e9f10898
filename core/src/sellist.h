// Selection lists: the numbered keys of a capabilities file that name the choices of one
// setting and map each name to the code the board driver understands.
#pragma once

namespace tlx {

constexpr int kNameLen = 80;     // text fields of the library: 79 characters and a terminator
constexpr int kSelTextLen = 640; // selection-list values and jumper texts

// One choice of a selection list, allocated zero-filled; a list is a chain in key order.
struct SelEntry {
    SelEntry* next;
    char name[kNameLen]; // lower case
    int code;            // passed to the board driver
    int method;          // 1 software, 2 jumper, 3 switch, 4 fixed, 5 plug&play
    // Texts of rjs_in, rjs_out, rjs_open, rjs_closed, rjs_on, rjs_off and rds, lower case.
    char jumper[7][kSelTextLen];
};

// Keyword codes: selection methods and rate units; -1 for anything else.
int KeywordCode(const char* text);
// Selection methods alone (any case): 1 software .. 5 plug&play; -1 for anything else,
// rate units included.
int MethodCode(const char* text);

// Reads the list key0, key1, ... of section in file. Returns the head, or null; *status is 1
// when a list was read, 0 when it is absent, or a negative error code.
SelEntry* ReadSelList(const char* section, const char* key, const char* file, int* status);
// The code of the first entry named name (any case): 1, -1 no match, -800 null list,
// -801 null name.
int CodeOfName(const SelEntry* list, int* code, const char* name);
// The name of the first entry with code into buffer: 1, -205 cut, -1 none, -800, -803.
int NameOfCode(const SelEntry* list, int code, char* buffer, int length);
// 1 when an entry has code, -1 when none has, -800 for a null list.
int HasCode(const SelEntry* list, int code);
// Frees a whole chain; null is allowed.
void FreeSelList(SelEntry* list);

} // namespace tlx
