/*
 * Supplies the texts with which the framework raises its exceptions. The thrower passes a text
 * together with a list of arguments, as in EListError(Consts::SListIndexError, {AIndex}), and
 * these fill the placeholders from left to right. A change to the number, order or kind of
 * placeholders therefore needs the same change wherever the text is used.
 */
#pragma once
// The framework's message texts, as the platform words them.

namespace Consts {
// Both placeholders are strings, so swapped arguments would still format and merely read the wrong
// way round: what is assigned comes first, the target second.
inline constexpr const char16_t* SAssignError = u"Cannot assign a %s to a %s";
inline constexpr const char16_t* SClassNotFound = u"Class %s not found";
inline constexpr const char16_t* SDuplicateClass = u"A class named %s already exists";
inline constexpr const char16_t* SCannotCreateInstance = u"Cannot create an instance of %s";
inline constexpr const char16_t* SInvalidPropertyElement = u"Invalid property element: %s";
inline constexpr const char16_t* SInvalidPropertyType = u"Invalid property type: %s";
// Has no placeholder, so the message cannot say which property or value was refused.
inline constexpr const char16_t* SInvalidPropertyValue = u"Invalid property value";
inline constexpr const char16_t* SUnknownProperty = u"Property %s does not exist";
inline constexpr const char16_t* SReadOnlyProperty = u"Property is read-only";
inline constexpr const char16_t* SInvalidClassTypecast = u"Invalid class typecast";
inline constexpr const char16_t* SInvalidName = u"''%s'' is not a valid component name";
// Raised with the name that was refused, both on a rename and when a named component is given to
// an owner.
inline constexpr const char16_t* SDuplicateName = u"A component named %s already exists";
// Takes a number: index 7 gives "List index out of bounds (7)".
inline constexpr const char16_t* SListIndexError = u"List index out of bounds (%d)";
inline constexpr const char16_t* SListCapacityError = u"List capacity out of bounds (%d)";
inline constexpr const char16_t* SListCountError = u"List count out of bounds (%d)";
inline constexpr const char16_t* SSortedListError = u"Operation not allowed on sorted list";
inline constexpr const char16_t* SDuplicateString = u"String list does not allow duplicates";
// The "$0" is plain text before the hexadecimal digits, so 16 shows as ($010).
inline constexpr const char16_t* SDuplicateItem = u"List does not allow duplicates ($0%x)";
inline constexpr const char16_t* SReadError = u"Stream read error";
inline constexpr const char16_t* SWriteError = u"Stream write error";
// The file name goes between the quotes, and the second argument follows as a sentence of its own.
inline constexpr const char16_t* SFCreateErrorEx = u"Cannot create file \"%s\". %s";
inline constexpr const char16_t* SFOpenErrorEx = u"Cannot open file \"%s\". %s";
inline constexpr const char16_t* SMemoryStreamError = u"Out of memory while expanding memory stream";
inline constexpr const char16_t* SCantWriteResourceStreamError =
    u"Can't write to a read-only resource stream";
inline constexpr const char16_t* SSeekNotImplemented = u"Seek not implemented";
inline constexpr const char16_t* SInvalidImage = u"Invalid stream format";
inline constexpr const char16_t* SAncestorNotFound = u"Ancestor for '%s' not found";
inline constexpr const char16_t* SInvalidBinary = u"Invalid binary value";
inline constexpr const char16_t* SInvalidItemClass = u"Invalid collection item class";
inline constexpr const char16_t* SIniFileWriteError = u"Unable to write to %s";
inline constexpr const char16_t* SRegCreateFailed = u"Failed to create key %s";
inline constexpr const char16_t* SRegSetDataFailed = u"Failed to set data for '%s'";
inline constexpr const char16_t* SRegGetDataFailed = u"Failed to get data for '%s'";
inline constexpr const char16_t* SInvalidRegType = u"Invalid data type for '%s'";
inline constexpr const char16_t* SRegistryCorrupt = u"The configuration registry database is corrupt";
} // namespace Consts
