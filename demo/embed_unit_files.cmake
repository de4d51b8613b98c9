# Writes the demo's unit files into a C++ source, so that the demo server can publish them as
# encyclopedia pages. Run as: cmake -DDATA=<folder> -DOUT=<file.cpp> -P embed_unit_files.cmake
set(groups Ascendant Eradication Nether Phantasm Plain Verdant)
set(text "// Generated from demo/data/*Unit.txt; do not edit.\n")
string(APPEND text "#include \"demo/encyclopedia_data.h\"\n\nnamespace brannoc::demo {\n\n")
string(APPEND text "const std::vector<std::pair<std::string_view, std::string_view>>& DemoUnitFiles() {\n")
string(APPEND text "    static const std::vector<std::pair<std::string_view, std::string_view>> files = {\n")
foreach(group IN LISTS groups)
    file(READ ${DATA}/${group}Unit.txt content)
    string(APPEND text "        {\"${group}\", R\"brannoc(${content})brannoc\"},\n")
endforeach()
string(APPEND text "    };\n    return files;\n}\n\n}  // namespace brannoc::demo\n")
file(WRITE ${OUT}.new "${text}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
