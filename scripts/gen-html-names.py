#!/usr/bin/env python3
"""Writes workspace/assist/HtmlNamesTable.inc: the element, attribute and value names that
completion offers.

The names are those of the HTML standard (the living standard's index of elements, its
attributes index, its event handler attributes and the link types), with the ARIA attributes
that HTML allows on every element, written down below. Only current names: nothing obsolete,
proprietary or proposed. Attributes that the standard lists as obsolete but that older pages
(and this program's own buttons and dialogs) still write, such as BGCOLOR or ALIGN, stay in a
list of their own per element, marked as older in the table.

    scripts/gen-html-names.py        # rewrites the table; check the result in
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "workspace", "assist",
                   "HtmlNamesTable.inc")

ELEMENTS = """a abbr address area article aside audio b base bdi bdo blockquote body br button
canvas caption cite code col colgroup data datalist dd del details dfn dialog div dl dt em embed
fieldset figcaption figure footer form h1 h2 h3 h4 h5 h6 head header hgroup hr html i iframe img
input ins kbd label legend li link main map mark menu meta meter nav noscript object ol optgroup
option output p picture pre progress q rp rt ruby s samp script search section select slot small
source span strong style sub summary sup table tbody td template textarea tfoot th thead time
title tr track u ul var video wbr"""

GLOBAL = """accesskey autocapitalize autocorrect autofocus class contenteditable dir draggable
enterkeyhint hidden id inert inputmode is itemid itemprop itemref itemscope itemtype lang nonce
popover role slot spellcheck style tabindex title translate writingsuggestions
onabort onauxclick onbeforeinput onbeforematch onbeforetoggle onblur oncancel oncanplay
oncanplaythrough onchange onclick onclose oncontextlost oncontextmenu oncontextrestored oncopy
oncuechange oncut ondblclick ondrag ondragend ondragenter ondragleave ondragover ondragstart
ondrop ondurationchange onemptied onended onerror onfocus onformdata oninput oninvalid onkeydown
onkeypress onkeyup onload onloadeddata onloadedmetadata onloadstart onmousedown onmouseenter
onmouseleave onmousemove onmouseout onmouseover onmouseup onpaste onpause onplay onplaying
onprogress onratechange onreset onresize onscroll onscrollend onsecuritypolicyviolation onseeked
onseeking onselect onslotchange onstalled onsubmit onsuspend ontimeupdate ontoggle
onvolumechange onwaiting onwheel
aria-activedescendant aria-atomic aria-autocomplete aria-braillelabel aria-brailleroledescription
aria-busy aria-checked aria-colcount aria-colindex aria-colindextext aria-colspan aria-controls
aria-current aria-describedby aria-description aria-details aria-disabled aria-errormessage
aria-expanded aria-flowto aria-haspopup aria-hidden aria-invalid aria-keyshortcuts aria-label
aria-labelledby aria-level aria-live aria-modal aria-multiline aria-multiselectable
aria-orientation aria-owns aria-placeholder aria-posinset aria-pressed aria-readonly
aria-relevant aria-required aria-roledescription aria-rowcount aria-rowindex aria-rowindextext
aria-rowspan aria-selected aria-setsize aria-sort aria-valuemax aria-valuemin aria-valuenow
aria-valuetext"""

# element: (its own attributes, the older ones pages still use)
ATTRIBUTES = {
    "a": ("download href hreflang ping referrerpolicy rel target type", "charset coords name rev shape"),
    "area": ("alt coords download href ping referrerpolicy rel shape target", "nohref"),
    "audio": ("autoplay controls crossorigin loop muted preload src", ""),
    "base": ("href target", ""),
    "blockquote": ("cite", ""),
    "body": ("onafterprint onbeforeprint onbeforeunload onhashchange onlanguagechange onmessage "
             "onmessageerror onoffline ononline onpagehide onpagereveal onpageshow onpageswap "
             "onpopstate onrejectionhandled onstorage onunhandledrejection onunload",
             "alink background bgcolor link text vlink"),
    "br": ("", "clear"),
    "button": ("command commandfor disabled form formaction formenctype formmethod "
               "formnovalidate formtarget name popovertarget popovertargetaction type value", ""),
    "canvas": ("height width", ""),
    "caption": ("", "align"),
    "col": ("span", "align char charoff valign width"),
    "colgroup": ("span", "align char charoff valign width"),
    "data": ("value", ""),
    "del": ("cite datetime", ""),
    "details": ("name open", ""),
    "dialog": ("open", ""),
    "div": ("", "align"),
    "dl": ("", "compact"),
    "embed": ("height src type width", "align hspace name vspace"),
    "fieldset": ("disabled form name", ""),
    "form": ("accept-charset action autocomplete enctype method name novalidate rel target",
             "accept"),
    "h1": ("", "align"), "h2": ("", "align"), "h3": ("", "align"), "h4": ("", "align"),
    "h5": ("", "align"), "h6": ("", "align"),
    "head": ("", "profile"),
    "hr": ("", "align color noshade size width"),
    "html": ("xmlns", "manifest version"),
    "iframe": ("allow allowfullscreen height loading name referrerpolicy sandbox src srcdoc width",
               "align frameborder longdesc marginheight marginwidth scrolling"),
    "img": ("alt crossorigin decoding fetchpriority height ismap loading referrerpolicy sizes src "
            "srcset usemap width", "align border hspace longdesc name vspace"),
    "input": ("accept alt autocomplete checked dirname disabled form formaction formenctype "
              "formmethod formnovalidate formtarget height list max maxlength min minlength "
              "multiple name pattern placeholder popovertarget popovertargetaction readonly "
              "required size src step type value width", "align usemap"),
    "ins": ("cite datetime", ""),
    "label": ("for", ""),
    "legend": ("", "align"),
    "li": ("value", "type"),
    "link": ("as blocking color crossorigin disabled fetchpriority href hreflang imagesizes "
             "imagesrcset integrity media referrerpolicy rel sizes type", "charset rev target"),
    "map": ("name", ""),
    "meta": ("charset content http-equiv media name", "scheme"),
    "meter": ("high low max min optimum value", ""),
    "object": ("data form height name type width",
               "align archive border classid codebase codetype declare hspace standby "
               "typemustmatch usemap vspace"),
    "ol": ("reversed start type", "compact"),
    "optgroup": ("disabled label", ""),
    "option": ("disabled label selected value", ""),
    "output": ("for form name", ""),
    "p": ("", "align"),
    "pre": ("", "width"),
    "progress": ("max value", ""),
    "q": ("cite", ""),
    "script": ("async blocking crossorigin defer fetchpriority integrity nomodule referrerpolicy "
               "src type", "charset event for language"),
    "select": ("autocomplete disabled form multiple name required size", ""),
    "slot": ("name", ""),
    "source": ("height media sizes src srcset type width", ""),
    "style": ("blocking media", "type"),
    "table": ("", "align bgcolor border cellpadding cellspacing frame rules summary width"),
    "tbody": ("", "align char charoff valign"),
    "td": ("colspan headers rowspan",
           "abbr align axis bgcolor char charoff height nowrap scope valign width"),
    "template": ("shadowrootclonable shadowrootdelegatesfocus shadowrootmode "
                 "shadowrootserializable", ""),
    "textarea": ("autocomplete cols dirname disabled form maxlength minlength name placeholder "
                 "readonly required rows wrap", ""),
    "tfoot": ("", "align char charoff valign"),
    "th": ("abbr colspan headers rowspan scope",
           "align axis bgcolor char charoff height nowrap valign width"),
    "thead": ("", "align char charoff valign"),
    "time": ("datetime", ""),
    "tr": ("", "align bgcolor char charoff valign"),
    "track": ("default kind label src srclang", ""),
    "ul": ("", "compact type"),
    "video": ("autoplay controls crossorigin height loop muted playsinline poster preload src width",
              ""),
}

INPUT_TYPES = """button checkbox color date datetime-local email file hidden image month number
password radio range reset search submit tel text time url week"""
TARGETS = "_blank _parent _self _top"
LINK_TYPES = """alternate author bookmark canonical dns-prefetch expect external help icon license
manifest modulepreload next nofollow noopener noreferrer opener pingback preconnect prefetch
preload prev privacy-policy search stylesheet tag terms-of-service"""
# (element or "" for any, attribute, values)
VALUES = [
    ("input", "type", INPUT_TYPES),
    ("button", "type", "button reset submit"),
    ("", "target", TARGETS),
    ("form", "method", "dialog get post"),
    ("button", "formmethod", "dialog get post"),
    ("input", "formmethod", "dialog get post"),
    ("", "rel", LINK_TYPES),
    ("", "dir", "auto ltr rtl"),
    ("", "loading", "eager lazy"),
    ("", "crossorigin", "anonymous use-credentials"),
    ("", "referrerpolicy", "no-referrer no-referrer-when-downgrade origin "
                           "origin-when-cross-origin same-origin strict-origin "
                           "strict-origin-when-cross-origin unsafe-url"),
]


def words(text):
    return " ".join(sorted(set(text.split())))


def main():
    lines = [
        "// Generated by scripts/gen-html-names.py: do not edit.",
        "// The names of the HTML standard (elements, attributes, event handlers, link types) and",
        "// the ARIA attributes HTML allows everywhere; current names only. Per element, the",
        "// older attributes that the standard makes obsolete but pages still use are a list of",
        "// their own.",
        "// Names are space-separated; the lists are sorted.",
        "",
        "static const char kHtmlElements[] =",
        '    "%s";' % words(ELEMENTS),
        "",
        "static const char kHtmlGlobalAttributes[] =",
        '    "%s";' % words(GLOBAL),
        "",
        "struct HtmlAttributeList {",
        "    const char* element;",
        "    const char* attributes;",
        "    const char* older;  // obsolete in the standard, still met on older pages",
        "};",
        "static const HtmlAttributeList kHtmlElementAttributes[] = {",
    ]
    for element in sorted(ATTRIBUTES):
        own, older = ATTRIBUTES[element]
        lines.append('    {"%s", "%s", "%s"},' % (element, words(own), words(older)))
    lines += [
        "};",
        "",
        "struct HtmlValueList {",
        "    const char* element;  // \"\": any element",
        "    const char* attribute;",
        "    const char* values;",
        "};",
        "static const HtmlValueList kHtmlAttributeValues[] = {",
    ]
    for element, attribute, values in VALUES:
        lines.append('    {"%s", "%s", "%s"},' % (element, attribute, words(values)))
    lines += ["};", ""]
    with open(OUT, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
