// Keeps a library buildable while its folders are still empty.
namespace tw_empty_unit {}
