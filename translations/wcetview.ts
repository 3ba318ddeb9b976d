<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>Error</name>
    <message>
        <source>wrong identification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name parameter must be a string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t read MS number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>second parameter must be a string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t read TX number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t retrieve static instance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t retrieve dynamic instance (CI)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t read instance id.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t retrieve dynamic instance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t read message call identifier.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t read static id of message call.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>message call with out definition block.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t retrieve instance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no definition block while reading message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t read static id of message
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t read instance id of message target
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t read message name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>message completion on a complete message.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>message completion without model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>message completion model doesn&apos;t match call model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>message completion without message call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t found corresponding message for return.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>missing iteration into loop start statement.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t found loop start for this end loop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>neither string nor number for synchronisation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t retrieve text id for synchronisation in definition block.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t retrieve text, no definition block set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SA whitout instance: no synchronisation created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>neither string nor number for action.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t retrieve text id for action in definition block.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t find instance for action.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t retrieve static text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no definition block set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>definition block without tcf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>glyph id must be a number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t retrieve glyph model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no current definition block defined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no tcf defined in current definition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrong Thread id format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrong Thread state id format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrong Thread priority format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t retrieve thread model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ET opcode already seen in traces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GA opcode cannot be used: not in external trigger mode (ET)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GA opcode already seen in traces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GS opcode cannot be used: not in external trigger mode (ET)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GS opcode already seen in traces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GS opcode cannot be used prior GA one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown opcode in TSF file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown opcode or unexpected opcode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error limit reached, continue to parsing silently.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>definition block not found (SF)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>definition block not found (CS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>configuration name must be a string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>undefined configuration name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>configuration mistmatch the current, skipping this definition block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>id statement already defined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>undefined configuration id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrong block identification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too many id defined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>source already defined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file name must be a string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrong date format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>source type must be a string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown source type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>super-instance id must be a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>referenced super instance not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>id already defined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>type parameter must be a string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>undefined instance type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>link id must be a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no current definition block defined (or definition block without tcf link)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t retrieve style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>definition block has no id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>message call id (%1) doesn&apos;t match any one in current definition block.</source>
        <comment>%1 is a number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>message %1 doesn&apos;t match any model in definition block.</source>
        <comment>%1 is a number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bad number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>number overflow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hexadecimal number must be terminated by &apos;h&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>32 bits number overflow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>loops nested deeper than %1 levels: loop start ignored.</source>
        <comment>%1 is a number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>instance %1 already included into synchronisation.</source>
        <comment>%1 is a number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>instance %1 is destroyed at synchronisation time.</source>
        <comment>%1 is a number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t retrive text id for action in definition block.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown text codec &apos;%1&apos;</source>
        <comment>%1 is the text codec name read from traces</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t read time unit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t read time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t read time step.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can&apos;t read heap size.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Internal Error</name>
    <message>
        <source>internal error: sf_id overflow</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Load TCF</name>
    <message>
        <source>unhandled resource type (%1) into %2 list</source>
        <comment>%1 is a number, %2 a string</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown identifier into %1 list</source>
        <comment>%1 is a list name</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 must be %2</source>
        <comment>%1 is a tag name, %2 a Resource Type</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; already defined.</source>
        <comment>%1 is a tag name, %2 the value</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tcf.control_flow must be FLAT or NESTED identifier.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>undefined style %1 for %2</source>
        <comment>%1 is a style number, %2 a string</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>undefined style %1 for tcf.instance_type.style.
</source>
        <comment>%1 is a number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tcf.thread_state.name must defined.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tcf.glyph.name must defined.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 must be between %2 and %3</source>
        <comment>%1 is a tag name, %2 and %3 the smallest and the largest value allowed</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Load TDF</name>
    <message>
        <source>Can&apos;t open file &quot;%1&quot;</source>
        <comment>%1 is the trace file name</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Naming</name>
    <message>
        <source>obj%1:%2</source>
        <comment>%1 is an occurence number, %2 a class name; result is displayed in trace viewer</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loop%1:%2</source>
        <comment>%1 is a loop id (ie 3.2.8), %2 the number of iteration; this string is displayed a the loop name</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>obj%1:?</source>
        <comment>%1 is an occurence number, result is for modeless instance and it&apos;s displayed in trace viewer</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QAStWCETPlugin</name>
    <message>
        <source>Help Module Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
Unable to run command</source>
        <comment>%1 is a command</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to copy the report &quot;%1&quot; to &quot;%2&quot;</source>
        <comment>%1 is the report file, %2 the export target</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Max Time Viewer</source>
        <comment>Max Time Plugin Description</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelorin Quorvel Ostraval Gui Team</source>
        <comment>Max Time Plugin Author</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version 1.0.0</source>
        <comment>Max Time Plugin Version</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max Time</source>
        <comment>Max Time Plugin Extended Filters</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Worst Case Times</source>
        <comment>Short Name for menus</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Worst Case Times</source>
        <comment>long Name</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Worst Case Times Report</source>
        <comment>Report Name</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelorin Quorvel Ostraval Max Time</source>
        <comment>Plugin Name</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelorin Quorvel Ostraval Max Time Viewer Description</source>
        <comment>Plugin Description</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelorin Quorvel</source>
        <comment>Plugin Company Name</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelorin Quorvel, This plugin launch a Max Time viewer for Pelorin Quorvel Ostraval.</source>
        <comment>Plugin Company Description</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version 1.1.0</source>
        <comment>Plugin Version</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Resource</name>
    <message>
        <source>Unterminated string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown escape sequence &quot;%1&quot; in string</source>
        <extracomment>%1 is the backslash and the character after it, e.g. q</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid UTF-8 in string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>end of file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expected %1 but found %2</source>
        <extracomment>%1 is what the syntax allows here, %2 the token found instead</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nesting is deeper than %1 levels</source>
        <extracomment>%1 is the greatest number of nested groups and lists</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group is not closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a tag or &quot;}&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Integer out of range: %1</source>
        <extracomment>%1 is the integer as written</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List is not closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an integer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour component out of range (0 to 255): %1</source>
        <extracomment>%1 is the colour component as written</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t open file &quot;%1&quot;</source>
        <extracomment>%1 is the file name</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Resource Type</name>
    <message>
        <source>a string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a defined string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an integer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a defined integer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a rgb value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an identifier list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an identifier or an identifier list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an identifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a defined identifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a boolean</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDF</name>
    <message>
        <source>%1 %2</source>
        <comment>%1 is a time number and %2 the time unit; used when there are no time format selected</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Warning</name>
    <message>
        <source>due to previous error, restart analyzing at this line (%1 lines skipped)</source>
        <comment>%1 is the number of line skipped</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pending note while reading new one (ignore previous).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pending glyph while reading note (ignore glyph).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pending glyph while reading new one (ignore previous).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pending note while reading glyph (ignore note).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
