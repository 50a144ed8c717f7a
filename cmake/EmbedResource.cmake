# cmake -DINPUT=file -DOUTPUT=file.cpp -DTYPE=RT_RCDATA -DNAME=TFORM1 -P EmbedResource.cmake
# Writes a C++ source that registers the file's bytes as a resource of the
# module it is built into (vcl/resources.h) while that module is loaded.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Made from ${source} by cmake/EmbedResource.cmake.
#include \"vcl/resources.h\"

namespace {

const unsigned char bytes[] = {
    ${bytes}0x00};

const TResourceRegistration registration(
    ${TYPE}, \"${NAME}\", std::string_view(reinterpret_cast<const char*>(bytes), ${size}));

}  // namespace
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
