# nestora_add_resource(TARGET TYPE NAME FILE)
# Builds FILE into TARGET as the resource NAME of TYPE (RT_RCDATA, RT_ICON,
# RT_BITMAP; see vcl/resources.h) of the module it ends up in, registered
# while that module is loaded. TARGET should be an executable, a shared
# library or an object library: an archive would drop the registration,
# which nothing refers to.
set(NESTORA_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cmake)

function(nestora_add_resource target type name file)
  get_filename_component(input "${file}" ABSOLUTE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}_resource.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DTYPE=${type} -DNAME=${name}
            -P ${NESTORA_EMBED_SCRIPT}
    DEPENDS ${input} ${NESTORA_EMBED_SCRIPT}
    COMMENT "Building ${name} from ${file} into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
