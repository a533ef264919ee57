<?xml version="1.0"?>
<!DOCTYPE xsl:stylesheet [<!ENTITY nbsp "&#160;"><!ENTITY sp "&nbsp;&nbsp;">]>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="iso-8859-1"/>
<xsl:template match="/"><p title="a&sp;b">&sp;<xsl:value-of select="//lastname"/></p></xsl:template>
</xsl:stylesheet>
