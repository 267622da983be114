# morvane_text_table(<target> <tsv> <namespace> <name> <rows> <cols>)
# Generates a C++ source from a tab-separated text table and adds it to <target>.
# The array is declared as: extern const char* const <name>[<rows>][<cols>];
function(morvane_text_table target tsv ns name rows cols)
    get_filename_component(tsvAbs "${tsv}" ABSOLUTE)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
    add_custom_command(
        OUTPUT "${out}"
        COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/gen_text_table.py"
                --input "${tsvAbs}" --output "${out}" --namespace "${ns}"
                --name "${name}" --rows "${rows}" --cols "${cols}"
        DEPENDS "${tsvAbs}" "${PROJECT_SOURCE_DIR}/cmake/gen_text_table.py"
        COMMENT "Generating ${name} from ${tsv}"
        VERBATIM)
    target_sources(${target} PRIVATE "${out}")
endfunction()
